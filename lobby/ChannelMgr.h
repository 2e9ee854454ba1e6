#pragma once
// The channel screen "2_1Channel": the main menu a player reaches after login. It shows the
// application's version and the latest published one, opens the operator's notice once per
// visit of the title screen or forces an update when this version is too old, leads to the room
// list and the shop, and runs the screen's clock (the player record refresh every 3 s).
//
// The bank, gift, charge, card payment and mailbox panels hang on this manager too; they live in
// their own modules and plug into the hooks below.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "account/TitleFlags.h"
#include "core/GameClient.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "engine/components/Graphic.h"
#include "engine/services/Platform.h"

class UserInfoSet;

namespace Tamblor {

class ChannelMgr : public engine::Cloneable<ChannelMgr, engine::Behaviour> {
 public:
  static inline const std::string HoldemScene{"3_LobbyHoldem"};
  static inline const std::string ShopScene{"2_2Shop"};
  static inline const std::string FailedVersion{"0.0.0"};
  static constexpr std::chrono::milliseconds VersionTimeout{5000};
  static constexpr std::chrono::milliseconds NoticeTimeout{10000};
  // The setting that remembers which notice opened by itself last (a fingerprint of its text).
  static inline const std::string NoticeSeenKey{"NoticeSeen"};

  WebSockClient::GameClient* m_Client = nullptr;  // taken when the object is enabled
  engine::Ref<UserInfoSet> m_UserInfo;
  engine::Ref<engine::SceneObject> m_ExitPanel;
  engine::Ref<engine::SceneObject> m_TamblorNotiPanel;
  engine::Ref<engine::Text> m_TamblorNotiText;  // keeps the scene's text when no notice came
  engine::Ref<engine::SceneObject> m_TamblorNotiVerPanel;
  // Optional: the update panel's body, and a close button it shows only when the player opened
  // it while this version is not older than the published one (nothing to force then).
  engine::Ref<engine::Text> m_TamblorNotiVerText;
  engine::Ref<engine::SceneObject> m_TamblorNotiVerClose;
  engine::Ref<engine::Text> m_VersionText;
  engine::Ref<engine::Text> m_LastVersionText;

  std::string m_CVersion;    // this application's version
  std::string m_Version;     // the latest published version
  std::string m_GetVerURL;   // version page
  std::string m_GetNotiURL;  // notice page
  std::string m_ProductURL;  // opened by the forced update on desktop players and the iPhone
  std::string m_StoreURL;    // opened by the forced update on Android
  float m_TickTime = 0;
  float m_ReflashUserInfoTime = 0;
  // The mail module's unread-message pop-up, started at opening step 6.
  std::function<void()> m_OnBeginUnreadMessageWork;

  // Whether the notice was already shown automatically since the title screen last opened.
  // The title screen clears it, and lives below this screen, so the flag is kept there.
  static inline bool& m_sFirstNoticeView = TitleFlags::m_sFirstNoticeView;

  // --- buttons
  void OnClick_Holdem();
  void OnClick_ItemShop();
  void OnClick_ExitPanel();
  void OnClick_ExitPanelClose();
  void OnClick_ExitGame();
  void OnClick_Logout();
  void OnClick_TamblorNoti() { GetTamblorNoti(false); }
  void TamblorNotiClose();
  // The update panel on demand: forced when this version is older, otherwise with a close button.
  void OnClick_TamblorVerNoti();
  void OnClick_TamblorVerNotiClose();
  // The forced update: forget the stored login, disconnect, open the download page, quit. When
  // the page cannot be opened, an alert shows its address and the player stays.
  void TamblorVersionNotiClose();

  // Shows the notice. From the opening (isStartScene) only once per title visit.
  void GetTamblorNoti(bool isStartScene);
  static std::string NoticeFingerprint(std::string_view text);
  // Shows the update-required panel (without its close button); the argument is not used.
  void GetTamblorVerNoti(bool isStartScene);

  static inline const std::string UpToDateText{"Та хамгийн сүүлийн хувилбарыг ашиглаж байна."};
  static inline const std::string OpenFailedText{"Хуудсыг нээж чадсангүй. Шинэ хувилбарыг энэ хаягаас татна уу:\n"};

  // Whether version v1 is not older than v2: dotted numbers compared position by position, a
  // missing position counting as 0 and a position that does not read as a number on either side
  // skipped.
  static bool IsVersionLater(std::string_view v1, std::string_view v2);
  // The platforms a shipped build runs on: Android, iPhone, Windows and (this desktop build)
  // the Linux player. Only there the opening shows the notice or the update panel.
  static bool IsShippedPlayer(engine::RuntimePlatform platform);

  // The panels that live in the modules above this screen (bank, gift, charge) plug their share
  // of the opening and of the clock in here; each runs at its step when set.
  std::function<void()> m_OnLoadPaymentMethods;
  std::function<void()> m_OnOneSecondWork;
  std::function<void()> m_OnUpdateAccountButtons;

  // The two page fetches of the opening.
  engine::Routine GetMainNoti();
  engine::Routine GetVersion();

  void OnEnable() override;
  void Start() override;
  // A table left while the link was down: the seat the server may still hold is given up now
  // that the player is logged in again ("roomout", once).
  void GiveUpSeatLeftOffline();
  void Update() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  engine::Routine OpeningWork();

  // Opening step 1: the payment settings and the currency rate.
  engine::Routine LoadPaymentMethods();
  // Every 3 s until the payment settings ("dpacc") are there: asks for them, then takes them over.
  void RetryPaymentSettings();
  bool m_PaymentSettingsLoaded = true;
  // Opening step 6: the unread-message pop-up's routine.
  void BeginUnreadMessageWork() {
    if (m_OnBeginUnreadMessageWork) m_OnBeginUnreadMessageWork();
  }
  // Every second: bank and gift balances, a pending withdraw reply, the deposit account text.
  void OneSecondWork();
  // Every frame: visibility of the account-request, card-payment and deposit buttons.
  void UpdateAccountButtons();

  // Goes to a scene when it is part of this build; otherwise logs that it is not available.
  static bool LoadSceneIfAvailable(const std::string& name);
  // The stored login ("LoginID" setting, "LoginPass" credential) and this run's session.
  static void ForgetLogin();
};

}  // namespace Tamblor
