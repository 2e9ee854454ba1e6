#pragma once
// What one on-screen seat shows: name, chips, avatar, the bet in front of it, the hand cards
// (and the observer's pair), the betting state mark, the all-in mark, blind and dealer marks,
// the turn ring, the hand-name label, the leave mark and the result mark. It only changes the
// display; the data come from its GamePlayerInfo and the managers. Every element is set by the
// scene (named after its field without "m_") and may be missing: a missing one is skipped.

#include <cstdint>
#include <string>

#include "cards/BettingType.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Image;
class SceneObject;
class Text;
}  // namespace engine
class BettingMoneyEff;
class BettingTimer;
class CardObject;
class GamePlayerInfo;
class UserBlindIcon;

class UserSeat : public engine::Behaviour {
 public:
  engine::Ref<GamePlayerInfo> m_Player;  // set by the record on the same object
  engine::Ref<engine::Text> m_UserNameText, m_UserMoneyText;
  engine::Ref<engine::SceneObject> m_BetMoneyBar;
  engine::Ref<engine::Text> m_BetMoneyText;
  engine::Ref<engine::Image> m_Avata;
  engine::Ref<engine::SceneObject> m_AvataCover, m_AvataBack;
  engine::Ref<BettingTimer> m_BettingTimer;
  engine::Ref<UserBlindIcon> m_UserBlindIcon;  // its m_DL is the dealer mark
  engine::Ref<engine::SceneObject> m_CallState, m_CheckState, m_RaiseState, m_FoldState;
  engine::Ref<CardObject> m_HandCardObj1, m_HandCardObj2;
  engine::Ref<CardObject> m_AdminHandCard1, m_AdminHandCard2;
  engine::Ref<engine::SceneObject> m_ResultMarkObj;
  engine::Ref<engine::SceneObject> m_ResultAni;  // the first animator's object under the mark when not set
  engine::Ref<engine::Text> m_ResultRank, m_ResultMoney;  // each shown and hidden with its parent
  engine::Ref<CardObject> m_ResultHandCard1, m_ResultHandCard2;
  engine::Ref<BettingMoneyEff> m_BettingMoneyEff;
  engine::Ref<engine::Image> m_AllinMark;
  bool m_IsAllin = false;
  std::int32_t m_AvataIdx = -1;
  engine::Ref<engine::SceneObject> m_RankOfCardObj;
  engine::Ref<engine::Text> m_RankOfCardText;
  engine::Ref<engine::SceneObject> m_ExitWaitingBar;
  bool m_IsMySeat = false;  // the local player's seat (the first on-screen seat)

  void Start() override;
  void Update() override;

  void InitData();
  void SetUserName(const std::string& name);
  void SetAvata(std::int32_t idx, bool isFold);
  void SetHandCardActive(bool isActive);
  void SetHandCardActiveByNum(int num);
  void SetAdminHandCardActive(bool isActive);
  void SetAllinMark(bool isAllin);
  void SetRankOfCard(const std::string& text);
  void SetBetMoney(const std::string& betMoneyString, bool isActive);
  void ReadyBetting();
  void SetBettingMoney(std::uint64_t betMoney);
  void SetMoney(std::uint64_t money);
  void SetBettingState(BettingType type);
  void SetActiveDLMark(bool isActive);
  void SetBlindIcon(int type);
  void UnactiveBlindIcon();
  void SetExitWatingBar(bool isActive);
  void SetActiveResultMarkObj(const std::string& resultMoney);  // the winner's mark
  void SetActiveResultMarkNotWinner();                          // a loser's mark
  void SetShowdown();                                           // cards face up during the hand
  void SetShowResultMarkNotWinner();                            // cards shown after the result

 private:
  bool Folded() const;
  bool Empty() const;
  void CopyCardsToResultMark();
  void SetResultParts(bool ani, bool rank, bool money);
  // The result hand's name; its part is hidden when there is none.
  void ShowResultRank();
};
