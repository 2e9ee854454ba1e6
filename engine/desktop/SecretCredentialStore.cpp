/*
 * Turns libsecret's asynchronous calls into blocking ones with a deadline, so that a secret can be
 * stored, looked up or cleared by key from ordinary sequential code. Public methods hand a start
 * and a finish lambda to Call, which connects on first use and lets RunBounded spin a private main
 * context until the answer or the deadline. A failure at any of these steps moves the shared state
 * to Unavailable, after which calls return at once without touching the bus. No lock guards that
 * state.
 */
#include "engine/desktop/SecretCredentialStore.h"

#include <libsecret/secret.h>

#include <algorithm>
#include <functional>

#include "engine/Log.h"

namespace engine {

namespace {

constexpr const char* kKeyAttribute = "key";
// After a cancel, how long the service gets to acknowledge it before the call is left behind.
constexpr gint64 kCancelGraceMicros = 500'000;

// One asynchronous call in flight. A call left behind after its time-out frees this itself if
// its answer ever arrives.
struct CallState {
  // Holds its own reference, because the one passed to the callback lasts only as long as the
  // callback; RunBounded hands it on to its caller, who must unref it.
  GAsyncResult* result = nullptr;
  bool done = false;
  // Changes who frees this struct: RunBounded while false, OnCallReady once true.
  bool abandoned = false;
};

void OnCallReady(GObject* /*source*/, GAsyncResult* result, gpointer data) {
  auto* state = static_cast<CallState*>(data);
  if (state->abandoned) {
    delete state;
    return;
  }
  state->result = G_ASYNC_RESULT(g_object_ref(result));
  state->done = true;
}

// Returning G_SOURCE_REMOVE makes the timer fire at most once per wait.
gboolean OnDeadline(gpointer flag) {
  *static_cast<bool*>(flag) = true;
  return G_SOURCE_REMOVE;
}

// Owns the GError a finish function may fill in, so each path out of the scope frees it.
struct ErrorText {
  GError* error = nullptr;
  ~ErrorText() {
    if (error) g_error_free(error);
  }
  std::string text() const { return error && error->message ? error->message : "unknown error"; }
};

}  // namespace

struct SecretCredentialStore::Impl {
  enum class State { NotConnected, Ready, Unavailable };
  using StartCall = std::function<void(GCancellable*, GAsyncReadyCallback, gpointer)>;

  // The schema keeps a bare pointer into options.schemaName, so options must stay unchanged and in
  // place as long as the schema is used.
  explicit Impl(SecretCredentialStoreOptions o) : options(std::move(o)), context(g_main_context_new()) {
    schema.name = options.schemaName.c_str();
    // Without flags, libsecret matches the schema name as well as the attributes, so items of
    // other schemas under the same key are not found.
    schema.flags = SECRET_SCHEMA_NONE;
    schema.attributes[0] = {kKeyAttribute, SECRET_SCHEMA_ATTRIBUTE_STRING};
  }

  ~Impl() {
    if (service) g_object_unref(service);
    g_main_context_unref(context);
  }

  // Runs one call on the store's own main context and waits at most the time-out for its
  // answer, then cancels it. Null (with `failure` set) when no answer came in time.
  GAsyncResult* RunBounded(const StartCall& start, std::string& failure) {
    // On the heap rather than the stack, since a late answer may still write to it after this
    // method has returned.
    auto* call = new CallState;
    GCancellable* cancellable = g_cancellable_new();
    // GIO delivers the callback to the context that is thread-default when the call starts, so
    // this must come before start; otherwise iterating the private context would never see the
    // answer.
    g_main_context_push_thread_default(context);
    start(cancellable, &OnCallReady, call);
    WaitFor(*call, static_cast<gint64>(options.timeout.count()) * 1000);
    const bool timedOut = !call->done;
    if (timedOut) {
      g_cancellable_cancel(cancellable);
      WaitFor(*call, kCancelGraceMicros);
    }
    g_main_context_pop_thread_default(context);
    g_object_unref(cancellable);
    // Set even if the cancelled call was acknowledged. With the default of 3000 ms plus 500 ms of
    // grace, one call blocks for about 3500 ms at most.
    if (timedOut) failure = "no answer within " + std::to_string(options.timeout.count()) + " ms";
    if (!call->done) {
      call->abandoned = true;
      return nullptr;
    }
    GAsyncResult* result = call->result;
    delete call;
    if (timedOut) {  // answered only because it was cancelled
      g_object_unref(result);
      return nullptr;
    }
    return result;
  }

  // Iterates the context until the call is done or the timer fires. Microseconds are cut to whole
  // milliseconds with a minimum of 1: 500'000 gives 500, and 400 gives 1.
  void WaitFor(const CallState& call, gint64 micros) {
    bool expired = false;
    GSource* deadline = g_timeout_source_new(static_cast<guint>(std::max<gint64>(micros / 1000, 1)));
    g_source_set_callback(deadline, &OnDeadline, &expired, nullptr);
    // The timer sits on the same context, so it also wakes the blocking iteration when no answer
    // comes.
    g_source_attach(deadline, context);
    while (!call.done && !expired) g_main_context_iteration(context, TRUE);
    // The source points at the local `expired`, so it must be gone before this returns.
    g_source_destroy(deadline);
    g_source_unref(deadline);
  }

  // Connects once: the service must answer and have a default keyring to keep items in.
  bool Connect() {
    // Both outcomes are final: a failed connection is not tried again.
    if (state != State::NotConnected) return state == State::Ready;
    std::string failure;
    if (GAsyncResult* result = RunBounded(
            [](GCancellable* c, GAsyncReadyCallback cb, gpointer data) {
              secret_service_get(SECRET_SERVICE_OPEN_SESSION, c, cb, data);
            },
            failure)) {
      ErrorText e;
      service = secret_service_get_finish(result, &e.error);
      g_object_unref(result);
      if (!service) failure = e.text();
    }
    if (service) {
      // A session bus that goes away must not end the game with it.
      g_dbus_connection_set_exit_on_close(g_dbus_proxy_get_connection(G_DBUS_PROXY(service)), FALSE);
      // Uses RunBounded directly, as Call would come back into Connect.
      if (GAsyncResult* result = RunBounded(
              [this](GCancellable* c, GAsyncReadyCallback cb, gpointer data) {
                secret_collection_for_alias(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, c, cb, data);
              },
              failure)) {
        ErrorText e;
        SecretCollection* keyring = secret_collection_for_alias_finish(result, &e.error);
        g_object_unref(result);
        if (keyring) {
          // Only its existence matters; Store names the keyring by its alias.
          g_object_unref(keyring);
        } else {
          // A missing alias yields null without an error, hence the fixed text.
          failure = e.error ? e.text() : "no default keyring";
        }
      }
    }
    if (!failure.empty()) {
      GiveUp(failure);
      return false;
    }
    state = State::Ready;
    return true;
  }

  void GiveUp(const std::string& reason) {
    if (state == State::Unavailable) return;
    state = State::Unavailable;
    Log::Error("Secret service unavailable (" + reason + "): the password is not kept");
  }

  // One call against the connected service; false (and the store unavailable) on any failure.
  template <class Finish>
  bool Call(const StartCall& start, Finish&& finish) {
    // The first use may wait for three calls in a row: two to connect and one for the request
    // itself.
    if (!Connect()) return false;
    std::string failure;
    GAsyncResult* result = RunBounded(start, failure);
    if (result) {
      ErrorText e;
      finish(result, &e.error);
      g_object_unref(result);
      // Only the GError counts as failure; what the finish function returns is left to the lambda.
      if (e.error) failure = e.text();
    }
    if (!failure.empty()) GiveUp(failure);
    return failure.empty();
  }

  // The caller owns the returned table and must unref it. The closing nullptr ends the variable
  // argument list.
  GHashTable* Attributes(const std::string& key) const {
    return secret_attributes_build(&schema, kKeyAttribute, key.c_str(), nullptr);
  }

  const SecretCredentialStoreOptions options;
  SecretSchema schema{};
  GMainContext* context;
  SecretService* service = nullptr;
  State state = State::NotConnected;
};

SecretCredentialStore::SecretCredentialStore(SecretCredentialStoreOptions options)
    : m_Impl(std::make_unique<Impl>(std::move(options))) {}

SecretCredentialStore::~SecretCredentialStore() = default;

bool SecretCredentialStore::available() { return m_Impl->Connect(); }

bool SecretCredentialStore::Store(const std::string& key, const std::string& secret) {
  if (!m_Impl->Connect()) return false;
  if (secret.empty()) {
    Clear(key);
    // Clear returns nothing, but a failure in it has made the store unavailable, so this reports
    // its outcome.
    return available();
  }
  Impl& impl = *m_Impl;
  GHashTable* attributes = impl.Attributes(key);
  SecretValue* value = secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "text/plain");
  const std::string label = "Tamblor: " + key;
  const bool stored = impl.Call(
      [&](GCancellable* c, GAsyncReadyCallback cb, gpointer data) {
        // An item with the same attributes is updated, so storing a key twice keeps the later
        // secret.
        secret_service_store(impl.service, &impl.schema, attributes, SECRET_COLLECTION_DEFAULT, label.c_str(), value,
                             c, cb, data);
      },
      [&](GAsyncResult* result, GError** error) { secret_service_store_finish(impl.service, result, error); });
  secret_value_unref(value);
  g_hash_table_unref(attributes);
  return stored;
}

std::optional<std::string> SecretCredentialStore::Lookup(const std::string& key) {
  // The service may still be null here; the lambdas read it through `impl` when they run, after
  // Call has connected.
  Impl& impl = *m_Impl;
  std::optional<std::string> found;
  GHashTable* attributes = impl.Attributes(key);
  impl.Call(
      [&](GCancellable* c, GAsyncReadyCallback cb, gpointer data) {
        secret_service_lookup(impl.service, &impl.schema, attributes, c, cb, data);
      },
      [&](GAsyncResult* result, GError** error) {
        if (SecretValue* value = secret_service_lookup_finish(impl.service, result, error)) {
          gsize length = 0;
          const gchar* bytes = secret_value_get(value, &length);
          // Copies by length before the value is released, so zero bytes inside a secret survive.
          found.emplace(bytes, length);
          secret_value_unref(value);
        }
      });
  g_hash_table_unref(attributes);
  // Empty both when the key has no item and when the call failed; available() tells the two apart.
  return found;
}

void SecretCredentialStore::Clear(const std::string& key) {
  Impl& impl = *m_Impl;
  GHashTable* attributes = impl.Attributes(key);
  impl.Call(
      [&](GCancellable* c, GAsyncReadyCallback cb, gpointer data) {
        secret_service_clear(impl.service, &impl.schema, attributes, c, cb, data);
      },
      // False without an error only means there was nothing to clear.
      [&](GAsyncResult* result, GError** error) { secret_service_clear_finish(impl.service, result, error); });
  g_hash_table_unref(attributes);
}

}  // namespace engine
