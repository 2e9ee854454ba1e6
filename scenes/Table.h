#pragma once
// The table scene "4_HoldemPlay": nine seats around the felt with the local player at the
// bottom, the pot and community cards in the middle, the jackpot counter and the leave and
// options buttons along the top, the betting panel along the bottom. Positions live in
// scenes/TableLayout.h.
//
// Paths, for automation (objects are named after the managers' fields without "m_"):
//   Canvas/Scripts                                   HoldemLogic, THLogic, the table flow, its betting panel and
//                                                    peel, the seat manager, CardMgr
//   Canvas/Top/{RoomOut,Options}                     buttons; Canvas/Top/JackpotMoney
//   Canvas/Table/{PotMoneyText,PotChipObj,CommunityCard/Card0..4,ComAdminCardPanel}
//   Canvas/Seats/Seat0..8/{Avata,UserNameText,UserMoneyText,HandCardObj1,HandCardObj2,
//                          BettingTimer,BetPile/BetMoneyBar/BetMoneyText,CallState,CheckState,
//                          RaiseState,FoldState,AllinMark,UserBlindIcon/{DL,SB,BB},
//                          ExitWaitingBar,ResultMarkObj,RankOfCardObj}
//   Canvas/BettingBtns/{FoldBtn,CheckBtn,CallBtn,BetBtn}
//   Canvas/BettingBtns/BettingSliderPanel/SliderWindow/{BettingSlider,PlusBtn,MinusBtn,
//       QuickPot,QuickThreeQuarters,QuickHalf,AllinBtn,ConfirmBtn/MyBetMoneyText,ExtraMoney}
//   Canvas/ReadyBettingToggle/{CheckFold,CallAny,Fold,Call,Check,Allin}, Canvas/ShowHandCard
//   Canvas/FlipHandCard (peel my cards), Canvas/MyHandCardPreviewPanel, Canvas/PreviewCards (the peel's drag area)/PreviewCard1..4
//   Canvas/JackpotAni/Content/{JackpotEventName,JackpotEventMoney}, Canvas/MoneyEventAni/Content/MoneyEventName
//   Canvas/OptionsPanel/Window/{FourColourToggle,SoundToggle,OptionsClose}
//   Canvas/Top/HandLogBtn, Canvas/HandLog/HandLogPanel/Window/{List/Content/Item0..,Course/Content/Line0..,
//       HandLogBack,HandLogClose}                     the hand log (H)

#include <string>

#include "engine/Scene.h"

namespace scenes {

inline constexpr const char* kTableScene = "4_HoldemPlay";

// Finished hands are appended to the day files in `handsDir`; none are written when it is empty.
void BuildTable(engine::Scene& scene, const std::string& handsDir = {});

}  // namespace scenes
