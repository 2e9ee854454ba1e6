/*
 * Parses without library exceptions, so a broken text and a well-formed non-object such as [1] end
 * in the same std::invalid_argument.
 */
#include "money/CurrencyRate.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Tamblor {

CurrencyRate CurrencyRate::CreateFromJSON(std::string_view jsonString) {
  const nlohmann::json json = nlohmann::json::parse(jsonString, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded() || !json.is_object()) throw std::invalid_argument("not a JSON object");
  CurrencyRate rate;
  // The type is tested first because get<float> throws on a string value.
  if (auto it = json.find("MNT_USD"); it != json.end() && it->is_number()) rate.MNT_USD = it->get<float>();
  return rate;
}

}  // namespace Tamblor
