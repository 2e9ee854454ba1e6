#pragma once
// The one way a money panel waits for a request that moves money or cash. The outcome is never
// guessed: a reply shows its alert; when none comes in time the panel says the outcome is not
// known yet, asks the server for the player's record (the balances) and waits for it, and the
// reply's own alert still shows if it comes later. The balances a reply carries are applied by
// the client whenever it comes, so the screen always ends up showing what the server holds.

#include <functional>
#include <optional>
#include <string>

#include "core/GameClient.h"
#include "core/PendingReply.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "ui/AlertPanel.h"

namespace money {

// Shown when a money request got no reply in time.
inline const std::string kOutcomeNotKnown = "Хариу ирсэнгүй: үр дүн одоогоор тодорхойгүй. Үлдэгдлийг шалгаж байна.";

struct MoneyAlerts {
  std::optional<AlertType> success;  // none: the caller shows what success means
  AlertType failure;
};

// Waits for the ticket's reply (a null ticket ends at once) and shows its alert; `outcome` gets
// the reply's outcome, or none after a give-up. A reply that comes after the give-up shows its
// alert and runs `onLate` while `owner` (the panel that asked) still exists.
engine::Routine AwaitMoneyReply(WebSockClient::ReplyTicket ticket, MoneyAlerts alerts,
                                std::optional<WebSockClient::GameClient::MoneyResult>& outcome, engine::Behaviour& owner,
                                std::function<void(const WebSockClient::GameClient::MoneyResult&)> onLate = {});

}  // namespace money
