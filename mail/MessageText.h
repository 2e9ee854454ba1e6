#pragma once
// How a message from the server is put on screen: always as plain text, and cut to a length a
// panel can show, so a huge message costs only what is drawn.

#include <cstddef>
#include <string>
#include <string_view>

namespace mail {

inline constexpr std::size_t kPanelChars = 1500;  // the reading panels
inline constexpr std::size_t kRowChars = 90;      // one row of the inbox

// At most `maxChars` code points of `text`, never splitting one; an ellipsis marks a cut.
std::string CutForDisplay(std::string_view text, std::size_t maxChars);

// A 14-digit yyyyMMddHHmmss text as "yyyy-MM-dd HH:mm:ss"; anything shorter is shown as it came.
std::string DateText(std::string_view date);

}  // namespace mail
