#pragma once
// The channel screen's card payment: the operator's Stripe or PayPal billing page in a web view
// laid over the screen. The page is handed its keys and the amount by one script call, answers by
// navigating to kestrum://success?amount=... or kestrum://failure?error=..., and only a success
// tells the game server ("cardpay" with the amount typed in the charge dialog).
//
// The currency rate handed to the PayPal page is fetched when the screen opens.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "engine/services/WebView.h"

namespace money {

class ChargePanel;

class CardPayment : public engine::Cloneable<CardPayment, engine::Behaviour> {
 public:
  static constexpr std::int32_t MinCardPayment = 30'000;
  static constexpr float FallbackRate = 0.000364f;
  static constexpr float ShowDuration = 0.4f;
  static constexpr std::chrono::milliseconds RateTimeout{10000};
  static inline const std::string Scheme{"kestrum"};

  // The charge dialog: its amount input, the payment ways and their keys.
  engine::Ref<ChargePanel> m_Charge;
  engine::Ref<engine::SceneObject> m_CardPaymentPanelBack;  // shown while the page is open
  engine::Ref<engine::SceneObject> m_WebViewPanel;          // the area the page covers
  std::shared_ptr<engine::WebView> webView;                 // the open page, if any

  std::int32_t m_CardPayValue = 0;  // the payment under way; 0 after a success
  std::string m_PaypalEnvStr = "production";
  float m_CurrencyConvertRate = FallbackRate;  // US dollars per tögrög
  // The currency service's address: host, conversion path and the query with the access key
  // (so never logged whole). Set when the screen opens.
  std::string m_CurrencyConvertAPI;
  // Settings: the billing pages' host ("https://billing.example"), the currency service's host
  // and its access key.
  std::string m_BillingHost;
  std::string m_CurrencyHost;
  std::string m_CurrencyKey;

  // The card payment's share of the screen's opening: the PayPal environment, the currency
  // service's address, and the rate fetch (which the opening does not wait for).
  void LoadPaymentMethods();
  // Asks the currency service for the rate: an empty answer keeps it, a failure sets 0.000364.
  engine::Routine GetCurrencyConvertRate();

  void OnClick_CardPayment();
  void OnClick_CardPaymentClose();
  void CreateWebView();
  void LoadWebview(const std::string& url);
  void CloseWebView();
  // The charge dialog's amount; 0 when empty or not a 32-bit amount.
  std::int32_t GetPaymentAmount() const;
  void PaymentSuccessed(const std::string& amount);
  void PaymentFailed(const std::string& err);

  // A script string: single quotes, with quotes, backslashes, line breaks and every other control
  // character escaped, so that any value reaches the page unchanged and cannot end the literal.
  static std::string ScriptString(std::string_view value);
  // The rate as a plain decimal with a point ("0.000364").
  static std::string DecimalRate(float rate);
  std::string StripeParametersScript(std::int32_t amount) const;
  std::string PaypalParametersScript(std::int32_t amount) const;

  // The page lives only while its backdrop and the charge dialog under it are shown: whatever
  // closes either (a key, other code, the screen leaving) closes the page in the same frame. It
  // also follows the area it covers.
  void LateUpdate() override;
  void OnDisable() override;
  void OnApplicationQuit() override;
  void OnDestroy() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  void OnPageMessage(const engine::WebViewMessage& message);
  bool OnShouldClose();
  void SetParameters(const std::string& script);
  std::optional<std::int32_t> TypedAmount() const;

  std::int32_t m_PageAmount = 0;  // the amount handed to the page
};

}  // namespace money
