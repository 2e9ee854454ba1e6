#pragma once
// The tögrög to US dollar rate the PayPal page is handed, as the currency service answers it:
// one JSON object {"MNT_USD": 0.000351}.

#include <string_view>

namespace Tamblor {

struct CurrencyRate {
  float MNT_USD = 0;

  // The member "MNT_USD"; 0 when it is missing or not a number. Throws std::invalid_argument for
  // a text that is not a JSON object.
  static CurrencyRate CreateFromJSON(std::string_view jsonString);
};

}  // namespace Tamblor
