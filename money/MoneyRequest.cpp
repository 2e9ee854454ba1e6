/*
 * Runs the wait for one money request as a coroutine, ending with a parsed outcome or with a
 * listener left on the ticket and the player's record requested again. `outcome` is a reference
 * and must outlive the routine; the late listener does not touch it.
 */
#include "money/MoneyRequest.h"

#include <utility>

#include "core/ReplyWait.h"
#include "money/PanelKit.h"

namespace money {

using WebSockClient::GameClient;
using WebSockClient::WaitResult;

namespace {

void ShowOutcome(const GameClient::MoneyResult& r, const MoneyAlerts& alerts) {
  if (!r.success) {
    kit::Alert(alerts.failure);
  } else if (alerts.success) {
    kit::Alert(*alerts.success);
  }
}

}  // namespace

engine::Routine AwaitMoneyReply(WebSockClient::ReplyTicket ticket, MoneyAlerts alerts,
                                std::optional<GameClient::MoneyResult>& outcome, engine::Behaviour& owner,
                                std::function<void(const GameClient::MoneyResult&)> onLate) {
  // Cleared first, so a null ticket or a give-up leaves none, not an earlier request's result.
  outcome.reset();
  if (!ticket) co_return;
  WaitResult waited = WaitResult::Stopped;
  co_await WebSockClient::WaitForReply(ticket, waited);
  if (waited == WaitResult::Ready) {
    outcome = GameClient::sMoneyResult(*ticket->reply());
    ShowOutcome(*outcome, alerts);
    co_return;
  }
  // The late reply, if it comes, tells what happened; until then the server's record does.
  ticket->onReply.AddListener([alerts, panel = engine::Ref<engine::Behaviour>(&owner),
                               onLate = std::move(onLate)](const WebSockClient::TagNode& reply) {
    // The panel may be gone by now, and `onLate` may use it.
    if (!panel.get()) return;
    const GameClient::MoneyResult late = GameClient::sMoneyResult(reply);
    ShowOutcome(late, alerts);
    if (onLate) onLate(late);
    GameClient::Send_UserInfo();
  });
  kit::Alert(kOutcomeNotKnown);
  GameClient& client = GameClient::Instance();
  // Counted before sending, so even a quick answer shows as a change, say 7 to 8.
  const std::uint64_t records = client.PlayerRecordCount();
  if (!GameClient::Send_UserInfo()) co_return;
  std::function<bool()> reread = [&client, records] { return client.PlayerRecordCount() != records; };
  // `waited` is not read again: the routine ends either way.
  co_await WebSockClient::WaitForReply("userinfo after a money request", std::move(reread), waited);
}

}  // namespace money
