#pragma once
// Card codes and their wire texts. A card is one byte: suit in bits 4-7 (1 clubs, 2 diamonds,
// 3 hearts, 4 spades), rank in bits 0-3 (2..14, ace 14); 0 is "no card" and draws as the back.
// On the wire a card is a suit letter and a rank text ("SA", "H10", "C2"); lists join them by "/".
//
// GameClientUtil is a namespace so that core/GameClientUtil.h can add its converters to it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace WebSockClient::GameClientUtil {

// The code of one card text; 0 for anything that is not exactly a card ("S1", "s5", "HEE", "").
std::uint8_t GetCardStringByte(std::string_view cardStr);

// Splits cardStr at "/" and converts piece i into entry i of a cou-long array; entries without a
// piece stay 0 ("S5/H9/CK//" with cou 5 is {69, 57, 29, 0, 0}). Throws std::invalid_argument for
// a missing text, a negative cou, or more pieces than cou.
std::vector<std::uint8_t> GetCardStringByteArray(std::optional<std::string_view> cardStr, int cou);

// The wire text of a code ("SA" for 78). Rank 1 (an ace played low) reads as "A"; rank 15 reads as
// "EE" and rank 0 as "0", so a broken code stays recognisable in a log. A suit other than 1..4
// gives the empty text.
std::string CardByteToString(std::uint8_t c);

}  // namespace WebSockClient::GameClientUtil
