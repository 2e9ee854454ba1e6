/*
 * Turns a request path and the page settings into a complete response, without keeping anything
 * between calls. ServePage picks the answer by exact path: plain text straight from the settings,
 * a billing page or the currency rate. A billing page is the shared HTML template with one
 * provider's setParameters script put in; that script checks its arguments and calls the
 * template's ready or finish. ready enables the buttons or, with an automatic answer set, finishes
 * at once, and finish navigates to a success or failure URL.
 */
#include "devserver/http/WebPages.h"

#include <charconv>

#include "devserver/protocol/Wire.h"

namespace devserver {

namespace {

// The page's script is fixed text; the only value put into it is the auto-answer word, which the
// configuration allows only as "", "success" or "failure".
constexpr const char* kBillingPage = R"html(<!doctype html>
<html>
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Test billing: @PROVIDER@</title>
<style>
body { font-family: sans-serif; margin: 0; padding: 1.2em; background: #f4f4f4; color: #222; }
h1 { font-size: 1.4em; margin: 0 0 0.4em; }
form { background: #fff; border-radius: 10px; padding: 1em; box-shadow: 0 2px 8px rgba(0,0,0,0.15); }
label { display: block; font-size: 0.85em; color: #555; margin-top: 0.7em; }
input { width: 100%; box-sizing: border-box; font-size: 1.1em; padding: 0.4em; border: 1px solid #bbb; border-radius: 6px; }
.row { display: flex; gap: 0.8em; }
.row > div { flex: 1; }
#info { font-size: 1.3em; font-weight: bold; margin: 0.8em 0; }
button { font-size: 1.1em; padding: 0.6em 1.4em; margin: 1em 0.6em 0 0; border: 0; border-radius: 6px; }
#pay { background: #1a7f37; color: #fff; }
#decline { background: #ddd; }
.note { color: #a00; font-size: 0.85em; }
</style>
</head>
<body>
<h1>@PROVIDER@ (test page)</h1>
<p class="note">Development billing page: no card is charged.</p>
<form onsubmit="return false">
<p id="info">Waiting for the payment parameters.</p>
<label for="card">Card number</label>
<input id="card" inputmode="numeric" autocomplete="off" value="4242 4242 4242 4242">
<div class="row">
<div><label for="expiry">Expiry</label><input id="expiry" autocomplete="off" value="12/30"></div>
<div><label for="cvc">CVC</label><input id="cvc" autocomplete="off" value="123"></div>
</div>
<button id="pay" type="button" disabled>Confirm</button>
<button id="decline" type="button" disabled>Cancel</button>
</form>
<script>
var AUTO = "@AUTO@";
var answer = "";
function finish(ok, text) {
  window.location.href = ok ? "kestrum://success?amount=" + encodeURIComponent(text)
                            : "kestrum://failure?error=" + encodeURIComponent(text);
}
function ready(text, shown) {
  answer = text;
  document.getElementById("info").textContent = shown;
  document.getElementById("pay").disabled = false;
  document.getElementById("decline").disabled = false;
  if (AUTO === "success") finish(true, answer);
  else if (AUTO === "failure") finish(false, "Declined by the test page");
  return "0";
}
document.getElementById("pay").onclick = function () { finish(true, answer); };
document.getElementById("decline").onclick = function () { finish(false, "Declined by the test page"); };
@SETPARAMETERS@
</script>
</body>
</html>
)html";

// Relies on finish and ready, which the template defines. The amount is rounded to whole MNT:
// "1500.4" is shown and reported as 1500. Writing the test as !(value > 0) also refuses NaN, which
// Number gives for text that is not a number. A refusal returns "1", acceptance the "0" from
// ready.
constexpr const char* kStripeScript = R"js(function setParameters(publicKey, secretKey, amount) {
  if (!publicKey || !secretKey) { finish(false, "Missing payment key"); return "1"; }
  var value = Math.round(Number(amount));
  if (!(value > 0)) { finish(false, "Invalid amount"); return "1"; }
  return ready(String(value), "Charge " + value + " MNT");
})js";

// Takes the amount in MNT but reports it in USD, unlike the Stripe script: 10000 at a rate of
// 0.000351 becomes "3.51". The environment is only displayed.
constexpr const char* kPaypalScript = R"js(function setParameters(environment, clientId, secret, amount, rate) {
  if (!clientId || !secret) { finish(false, "Missing payment key"); return "1"; }
  var value = Number(amount), perMnt = Number(rate);
  if (!(value > 0) || !(perMnt > 0)) { finish(false, "Invalid amount"); return "1"; }
  var usd = (value * perMnt).toFixed(2);
  return ready(usd, "Charge " + usd + " USD (" + value + " MNT, " + environment + ")");
})js";

// Resumes the search behind the inserted text, so a replacement that contains the marker is not
// expanded again. The marker must not be empty, since an empty one matches at every position.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

HttpResponse BillingPage(const PageSettings& settings, std::string_view provider, const char* script) {
  std::string page = kBillingPage;
  // An unknown word becomes empty and the page waits for a button. This also keeps arbitrary
  // configuration text out of the JavaScript string literal.
  const bool known = settings.billingAutoAnswer == "success" || settings.billingAutoAnswer == "failure";
  const std::string autoAnswer = known ? settings.billingAutoAnswer : std::string();
  // Inserted first, so the two later replacements run over the script text as well; a marker used
  // in a script would be filled in too.
  ReplaceAll(page, "@SETPARAMETERS@", script);
  ReplaceAll(page, "@PROVIDER@", provider);
  ReplaceAll(page, "@AUTO@", autoAnswer);
  return {200, "text/html; charset=utf-8", std::move(page)};
}

HttpResponse Text(std::string body) { return {200, "text/plain; charset=utf-8", std::move(body)}; }

HttpResponse Json(int status, std::string body) { return {status, "application/json", std::move(body)}; }

// Checks the key before the other parameters, so a wrong key gets 403 whatever else is asked. The
// pair may be in any letter case, while compact must match exactly.
HttpResponse CurrencyRate(const PageSettings& settings, const HttpRequest& request) {
  // A missing parameter reads as empty, so it fails the comparisons below just like a wrong value.
  auto param = [&](const char* name) {
    auto it = request.query.find(name);
    return it == request.query.end() ? std::string() : it->second;
  };
  if (!settings.currencyKey.empty() && param("apiKey") != settings.currencyKey)
    return Json(403, R"({"error":"bad apiKey"})");
  if (Lower(param("q")) != "mnt_usd") return Json(400, R"({"error":"unknown pair"})");
  if (param("compact") != "ultra") return Json(400, R"({"error":"only compact=ultra"})");
  char number[32];
  // to_chars ignores the locale, so the decimal separator stays a point as JSON requires. It
  // writes the shortest text that reads back as the same double: 0.000351 gives
  // {"MNT_USD":0.000351}. No terminating zero is written, hence the string built from the two
  // pointers.
  const auto end = std::to_chars(number, number + sizeof number, settings.mntUsdRate).ptr;
  return Json(200, R"({"MNT_USD":)" + std::string(number, end) + "}");
}

}  // namespace

// Compares the decoded path, so a query does not affect the match and a trailing slash leads to
// 404. The method is not looked at: for HEAD the full body is built and the session leaves it out.
HttpResponse ServePage(const PageSettings& settings, const HttpRequest& request) {
  const std::string& path = request.path;
  if (path == "/servers.txt") {
    // One host:port per line and no trailing line break: every line is a candidate.
    std::string body;
    // The break goes before every entry but the first: "a:1" and "b:2" give "a:1\nb:2", and an
    // empty list gives an empty body with status 200.
    for (const std::string& server : settings.servers) body += (body.empty() ? "" : "\n") + server;
    return Text(std::move(body));
  }
  if (path == "/version.txt") return Text(settings.version);
  if (path == "/notice.txt") return Text(settings.notice);
  if (path == "/stripe") return BillingPage(settings, "Stripe", kStripeScript);
  if (path == "/paypal") return BillingPage(settings, "PayPal", kPaypalScript);
  if (path == "/api/v7/convert") return CurrencyRate(settings, request);
  if (path == "/")
    return Text("tamblor-devserver: /servers.txt /version.txt /notice.txt /stripe /paypal /api/v7/convert\n");
  return {404, "text/plain; charset=utf-8", "not found\n"};
}

}  // namespace devserver
