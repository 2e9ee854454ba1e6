/*
 * Takes a card payment through a web page shown over the charge dialog. A press on the pay button
 * checks the typed amount, shows the backdrop and opens the Stripe or Paypal page; once that page
 * has loaded, a script hands it the parameters. The page answers with a "success" or "failure"
 * message, which closes it and leads to the server request or an alert. LoadPaymentMethods
 * prepares the environment name and exchange rate that the Paypal script passes on. At most one
 * page is open, held in webView, and a null webView means none.
 */
#include "money/CardPayment.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/GameClient.h"
#include "core/PlayerInfo.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "money/Amount.h"
#include "money/ChargePanel.h"
#include "money/CurrencyRate.h"
#include "money/PanelKit.h"

namespace money {

namespace {

// An access key may hold any character; in a query it is percent-encoded.
std::string QueryValue(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Read as unsigned so that bytes from 0x80 up give valid table indexes. A slash, 0x2F, becomes
  // "%2F": the high four bits pick '2' and the low four pick 'F'.
  for (unsigned char c : value) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '_' || c == '.' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// Paths are added with their own leading slash, so a host ending in one would otherwise give a
// double slash.
std::string WithoutTrailingSlash(std::string host) {
  while (!host.empty() && host.back() == '/') host.pop_back();
  return host;
}

// Two opposite corners are enough: lower-left (100, 50) and upper-right (500, 350) give x 100, y
// 50, width 400 and height 300.
engine::Rect CanvasRect(const engine::SceneObject& area) {
  const auto corners = area.WorldCorners();  // lower-left, upper-left, upper-right, lower-right
  return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

}  // namespace

void CardPayment::LoadPaymentMethods() {
  m_PaypalEnvStr = "production";
  m_CurrencyConvertAPI = WithoutTrailingSlash(m_CurrencyHost) + "/api/v7/convert?q=MNT_usd&compact=ultra&apiKey=" +
                         QueryValue(m_CurrencyKey);
  StartRoutine(GetCurrencyConvertRate(), "GetCurrencyConvertRate");
}

engine::Routine CardPayment::GetCurrencyConvertRate() {
  // Copied into the routine, so the request and the later log line name the same address even if
  // the member changes during the wait.
  const std::string url = m_CurrencyConvertAPI;
  std::shared_ptr<engine::HttpRequest> request = object().engine().http().Get(url, RateTimeout);
  co_await engine::WaitUntil([&request] { return request->isDone(); });
  // The address is logged without its query: that is where the key is.
  const std::string where = "Currency rate " + engine::UrlForLog(url);
  if (!request->ok()) {
    engine::Log::Debug(where + " failed: " + request->error());
    m_CurrencyConvertRate = FallbackRate;
    co_return;
  }
  if (request->body().empty()) co_return;
  // Unreadable JSON and an unusable rate end in the same handler. The test is written as not
  // greater than zero, so NaN, which fails every comparison, is refused too.
  try {
    const float rate = Tamblor::CurrencyRate::CreateFromJSON(request->body()).MNT_USD;
    // A missing, zero or negative rate would charge nothing in dollars: counted as a failure.
    if (!(rate > 0) || !std::isfinite(rate)) throw std::invalid_argument("no positive MNT_USD");
    m_CurrencyConvertRate = rate;
  } catch (const std::exception& e) {
    engine::Log::Debug(where + " unreadable: " + e.what());
    m_CurrencyConvertRate = FallbackRate;
  }
}

// Gives no value when there is no charge panel, when the text is not an amount, or when it exceeds
// 2147483647. 3000000000 is a valid amount text but is refused here, so the cast below cannot
// overflow.
std::optional<std::int32_t> CardPayment::TypedAmount() const {
  const ChargePanel* charge = m_Charge.get();
  const std::string text = charge ? kit::TextOf(charge->m_DRValue) : std::string();
  const std::optional<std::int64_t> amount = ParseAmount(text);
  if (!amount || *amount > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(*amount);
}

std::int32_t CardPayment::GetPaymentAmount() const { return TypedAmount().value_or(0); }

void CardPayment::OnClick_CardPayment() {
  ChargePanel* charge = m_Charge.get();
  if (!charge) return;
  if (webView) return;  // one page at a time
  if (engine::InputField* value = charge->m_DRValue.get(); value && value->text().empty()) value->SetText("0");
  // An amount beyond 32 bits is refused like a small one rather than wrapped.
  const std::optional<std::int32_t> amount = TypedAmount();
  if (!amount || *amount < MinCardPayment) {
    kit::Alert(AlertType::ChargeRequestFail);
    return;
  }
  // Kept apart from the field, which can change while the page is open; PaymentSuccessed reports
  // this figure to the server.
  m_CardPayValue = *amount;
  if (!charge->m_IsStripePaymentAvailable && !charge->m_IsPaypalPaymentAvailable) return;
  // Shown before the page is made, because LateUpdate closes a page whose backdrop is hidden.
  // CreateWebView hides it again if no page can be made.
  kit::SetActive(m_CardPaymentPanelBack, true);
  CreateWebView();
  kit::Click();
}

void CardPayment::CreateWebView() {
  const ChargePanel* charge = m_Charge.get();
  if (!charge) return;
  const engine::SceneObject* area = m_WebViewPanel.get();
  webView = object().engine().webViews().Create(area ? CanvasRect(*area) : engine::Rect{});
  if (!webView) {
    // Nothing can be shown here: the backdrop goes again, nothing was paid.
    kit::SetActive(m_CardPaymentPanelBack, false);
    return;
  }
  webView->SetAllowedOrigin(m_BillingHost);
  webView->SetJavaScriptEnabled(true);
  webView->AddCustomScheme(Scheme);
  // The page's callbacks may outlive this component, so they capture a Ref and check it on each
  // call.
  const engine::Ref<CardPayment> self(this);
  webView->onMessage = [self](const engine::WebViewMessage& message) {
    if (CardPayment* p = self.get()) p->OnPageMessage(message);
  };
  webView->onShouldClose = [self] {
    CardPayment* p = self.get();
    return p ? p->OnShouldClose() : true;
  };
  // Fixed before loading starts: the script runs later, from onPageFinished, and must not pick up
  // a newer text from the field.
  m_PageAmount = GetPaymentAmount();

  const std::string host = WithoutTrailingSlash(m_BillingHost);
  // Stripe is taken first when both providers are available. The handler is set before the load so
  // that the finish event is not missed, and the script waits for that event because setParameters
  // is the page's own function.
  if (charge->m_IsStripePaymentAvailable) {
    webView->onPageFinished = [self](int, const std::string&) {
      if (CardPayment* p = self.get()) p->SetParameters(p->StripeParametersScript(p->m_PageAmount));
    };
    LoadWebview(host + "/stripe");
  } else if (charge->m_IsPaypalPaymentAvailable) {
    webView->onPageFinished = [self](int, const std::string&) {
      if (CardPayment* p = self.get()) p->SetParameters(p->PaypalParametersScript(p->m_PageAmount));
    };
    LoadWebview(host + "/paypal");
  }
  webView->Show(false, engine::WebViewEdge::None, ShowDuration);
}

void CardPayment::LoadWebview(const std::string& url) {
  if (webView) webView->Load(url);
}

void CardPayment::CloseWebView() {
  // The close button, page messages, LateUpdate and the shutdown hooks can each get here, so a
  // call with no page open has to be harmless.
  if (!webView) return;
  // Forgotten first: destroying the page must not find it again.
  std::shared_ptr<engine::WebView> view = std::move(webView);
  view->CleanCache();
  view->Destroy();
}

void CardPayment::OnClick_CardPaymentClose() {
  kit::SetActive(m_CardPaymentPanelBack, false);
  CloseWebView();
  kit::Click();
}

void CardPayment::SetParameters(const std::string& script) {
  if (!webView) return;
  // The result only reaches the log; a script that fails leaves the page open.
  webView->EvaluateJavaScript(script, [](const std::string& resultCode, const std::string& data) {
    if (resultCode == "0") {
      engine::Log::Debug("Set value success:");
    } else {
      engine::Log::Debug("Something goes wrong: " + data);
    }
  });
}

void CardPayment::OnPageMessage(const engine::WebViewMessage& message) {
  engine::Log::Debug(message.rawUrl);
  // A missing argument reads as empty text, so a message without it is still handled.
  auto arg = [&](const char* name) {
    auto it = message.args.find(name);
    return it == message.args.end() ? std::string() : it->second;
  };
  // Paths other than "failure" and "success" are only logged and leave the page open.
  if (message.path == "failure") {
    kit::SetActive(m_CardPaymentPanelBack, false);
    CloseWebView();
    PaymentFailed(arg("error"));
  } else if (message.path == "success") {
    kit::SetActive(m_CardPaymentPanelBack, false);
    CloseWebView();
    PaymentSuccessed(arg("amount"));
  }
}

// Returning true lets the view close by itself, so the reference is just dropped here, without the
// Destroy call that CloseWebView makes.
bool CardPayment::OnShouldClose() {
  webView.reset();
  kit::SetActive(m_CardPaymentPanelBack, false);
  return true;
}

void CardPayment::PaymentSuccessed(const std::string& amount) {
  // The provider has taken the money: a payment the server never hears of must at least be on
  // record.
  using WebSockClient::GameClient;
  // The server gets the amount remembered at the press, while the page's own amount text is used
  // only in the alert. Without a connection the send is not tried, and the error line below keeps
  // the record.
  const bool sent = GameClient::Instance().IsConnect() &&
                    GameClient::Send_AddCashMoney(m_CardPayValue, WebSockClient::ProgramInfo::Dvn);
  if (!sent)
    engine::Log::Error("Card payment of " + std::to_string(m_CardPayValue) + " could not be sent to the server");
  // "cardpay" has no reply: the record asked for right behind it carries the new wallet, so the
  // figure under the alert is not the old one until the next periodic refresh. The amount is not
  // added here: what the server credits for it is the server's to say.
  if (sent) GameClient::Send_UserInfo();
  if (AlertPanel* panel = AlertPanel::Instance()) panel->StartAlert("Your payment of " + amount + " is succeded!");
  m_CardPayValue = 0;
}

void CardPayment::PaymentFailed(const std::string& err) {
  if (AlertPanel* panel = AlertPanel::Instance()) panel->StartAlert(err);
}

// Builds a single-quoted script literal, so that quotes, backslashes and line ends in the value
// cannot end it early. The text it's becomes 'it\'s', and byte 0x1b becomes \x1b. Other bytes from
// 0x80 up pass unchanged, which keeps UTF-8 text whole.
std::string CardPayment::ScriptString(std::string_view value) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "'";
  for (size_t i = 0; i < value.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(value[i]);
    switch (c) {
      // Here continue goes on to the next character of the outer loop, skipping the tests below
      // the switch.
      case '\'': out += "\\'"; continue;
      case '\\': out += "\\\\"; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      default: break;
    }
    if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else if (c == 0xe2 && i + 2 < value.size() && static_cast<unsigned char>(value[i + 1]) == 0x80 &&
               (static_cast<unsigned char>(value[i + 2]) == 0xa8 || static_cast<unsigned char>(value[i + 2]) == 0xa9)) {
      // U+2028 and U+2029 end a line in older script engines.
      out += static_cast<unsigned char>(value[i + 2]) == 0xa8 ? "\\u2028" : "\\u2029";
      // The separator takes three bytes, e2 80 a8 or e2 80 a9: two are skipped here and the loop's
      // own step passes the first.
      i += 2;
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '\'';
  return out;
}

std::string CardPayment::DecimalRate(float rate) {
  char buffer[64];
  // to_chars ignores the locale, so the decimal sign is always a point and cannot be taken for an
  // argument comma. Fixed form avoids exponents: 0.00029 is written as "0.00029", not "2.9e-04".
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, rate, std::chars_format::fixed);
  return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("0");
}

std::string CardPayment::StripeParametersScript(std::int32_t amount) const {
  const ChargePanel* charge = m_Charge.get();
  if (!charge) return {};
  return "setParameters(" + ScriptString(charge->m_StripePublicKey) + ", " + ScriptString(charge->m_StripeSecretKey) +
         ", " + std::to_string(amount) + ")";
}

// The arguments go by position, so their order must match the page's function. Unlike the Stripe
// call, this one starts with the environment name and ends with the exchange rate.
std::string CardPayment::PaypalParametersScript(std::int32_t amount) const {
  const ChargePanel* charge = m_Charge.get();
  if (!charge) return {};
  return "setParameters(" + ScriptString(m_PaypalEnvStr) + ", " + ScriptString(charge->m_PaypalClientID) + ", " +
         ScriptString(charge->m_PaypalSecret) + ", " + std::to_string(amount) + ", " + DecimalRate(m_CurrencyConvertRate) +
         ")";
}

void CardPayment::LateUpdate() {
  if (!webView) return;
  const ChargePanel* charge = m_Charge.get();
  const engine::SceneObject* back = m_CardPaymentPanelBack.get();
  const engine::SceneObject* dialog = charge ? charge->m_DepositRequestPanel.get() : nullptr;
  // Something else may hide the dialog or backdrop without going through the close button; the
  // page is closed with them rather than left on screen alone.
  if (!back || !back->activeInHierarchy() || !dialog || !dialog->activeInHierarchy()) {
    kit::SetActive(m_CardPaymentPanelBack, false);
    CloseWebView();
    return;
  }
  if (const engine::SceneObject* area = m_WebViewPanel.get()) {
    // The page follows its panel when the layout moves or resizes, and the frame is set only when
    // it differs.
    if (const engine::Rect rect = CanvasRect(*area); rect != webView->frame()) webView->SetFrame(rect);
  }
}

// LateUpdate does not run on a disabled component, so the page has to be closed here.
void CardPayment::OnDisable() { CloseWebView(); }

void CardPayment::OnApplicationQuit() { CloseWebView(); }

void CardPayment::OnDestroy() { CloseWebView(); }

void CardPayment::RemapReferences(const engine::CloneMap& map) {
  m_Charge = map.Map(m_Charge);
  m_CardPaymentPanelBack = map.Map(m_CardPaymentPanelBack);
  m_WebViewPanel = map.Map(m_WebViewPanel);
}

}  // namespace money
