// The money dialogs as the scenes build them, driven the way a player does (taps, keys) on the
// manual clock, with the program's client connected to a loopback peer that records what is
// sent. Replies are handed to the client as received texts.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "account/LoginSession.h"
#include "account/UserInfoSet.h"
#include "core/GameClient.h"
#include "core/PlayerInfo.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "money/MoneyRequest.h"
#include "scenes/Build.h"
#include "scenes/MoneyPanels.h"
#include "tests/core/ClientTestSupport.h"
#include "ui/AlertPanel.h"
#include "ui/SoundMgr.h"
#include "ui/UiBuilders.h"

using namespace engine;
using WebSockClient::GameClient;
using WebSockClient::PlayerInfo;

namespace {

// Works the bank, gift, charge, deposit check and card payment dialogs and judges them by three
// things: the alert on screen, the balances and flags in PlayerInfo, and the texts that reached
// the peer. A test first fills PlayerInfo, then calls Load, which builds a scene from it, and
// works the dialogs by path. Sent empties the list of requests, so tests call it after opening a
// dialog to drop that traffic and count only what follows. Reply hands an answer to the client and
// runs the frames that deliver it. PlayerInfo, GameClient and LoginSession are shared by the whole
// program, so the fixture resets them around each test.
const std::string kNotEnough = AlertPanel::GetAlertTypeString(AlertType::BankGiftFail_NotEnoughMoney);

// Connects the one shared client to this test's own peer before a test begins and disconnects it
// afterwards. The panels member is filled by Load and overwritten by the next Load, so a test that
// loads in a loop has to go through it each time and not keep a pointer from an earlier round.
class Panels : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRecord();
    GameClient& c = GameClient::Instance();
    c.Init();
    c.ClearRecvData();
    // The routine needs an object to run on before a test scene exists, so its host sits in the
    // persistent scene and not in one that Load replaces.
    driver = &engine.scenes().persistentScene().CreateRoot("Driver").AddComponent<clienttest::Host>();
    driver->StartRoutine(c.Connect(peer.Url()), "connect");
    // The end of the routine only says that connecting is over, not that it worked, hence the
    // separate check of IsConnect and the wait for the peer's side to open.
    ASSERT_TRUE(clienttest::StepUntil(engine, [&] { return !driver->IsRoutineRunning("connect"); }));
    ASSERT_TRUE(c.IsConnect());
    ASSERT_TRUE(peer.WaitOpen());
  }
  void TearDown() override {
    GameClient::Instance().Disconnect();
    GameClient::Instance().ClearRecvData();
    ResetRecord();
  }
  // Runs both before and after a test, so neither a record nor a permission left by an earlier
  // test can decide which buttons are usable in the next one.
  static void ResetRecord() {
    PlayerInfo::ZeroSet();
    PlayerInfo::WithdrawCheck = false;
    PlayerInfo::DepositRequestCheck = false;
    LoginSession::Instance().Init();
  }

  void Load(scenes::MoneyHost host = scenes::MoneyHost::Channel) {
    // The builder captures the host and stores the built panels in the fixture, so panels is only
    // usable after the load below has run it. Registering under the same name again lets a test
    // load once per case, each time with the record of that moment.
    engine.scenes().Register("Money", [this, host](Scene& s) {
      SceneObject& canvas = scenes::MakeCanvas(s);
      SceneObject& scripts = scenes::AddObject(canvas, "Scripts", {0, 0}, {0, 0});
      UserInfoSet& info = scripts.AddComponent<UserInfoSet>();
      scripts.AddComponent<SoundMgr>();
      panels = scenes::BuildMoneyPanels(canvas, scripts, info, host);
      scenes::BuildMoneyMenu(canvas, panels, {0, -430});
      ui::BuildAlertPanel(canvas);
    });
    engine.scenes().LoadSceneNow("Money");
    Frame();
  }
  // Makes a new record and does not edit the old one, so nothing of a previous case remains in it.
  // The index 7 is what the tests expect in userinfo requests and put in the replies.
  void Player(std::int64_t wallet, std::int64_t bank) {
    PlayerInfo::Player = std::make_shared<WebSockClient::UserInfo>();
    PlayerInfo::Player->UserIdx = 7;
    PlayerInfo::Player->Money = wallet;
    PlayerInfo::Player->Bank = bank;
  }

  // The engine steps first and the client handles received texts after it, so what arrives in one
  // frame is seen by the scene's routines in the next. The default step makes 50 frames a second,
  // and the waiting loops below count on that.
  void Frame(double dt = 0.02) {
    engine.Step(dt);
    GameClient::Instance().Update();
  }
  SceneObject& Find(const std::string& path) {
    // Unlike activeSelf checks, a wrong path is an error of the test. It is reported with the
    // path, and a fresh empty object is returned so that the function can still hand back a
    // reference.
    SceneObject* o = engine.scenes().FindObject("Canvas/" + path);
    EXPECT_NE(o, nullptr) << path;
    return o ? *o : engine.scenes().FindObject("Canvas")->AddChild("missing");
  }
  void Tap(const std::string& path) {
    engine.input().Tap(Find(path));
    Frame();
  }
  void Press(engine::Key key) {
    engine.input().KeyPress(key);
    Frame();
  }
  std::string Text(const std::string& path) {
    // An input field wins over a label on the same object, so the one helper reads typed amounts
    // and shown balances. With neither, the returned marker names the path in the failure message.
    if (auto* f = Find(path).GetComponent<InputField>()) return f->text();
    auto* t = Find(path).GetComponent<engine::Text>();
    return t ? t->text : "<no text at " + path + ">";
  }
  // Replaces the whole content and notifies the dialog, so its preview may correct the amount at
  // once. Tests that need an amount to reach the confirm button uncorrected use
  // SetTextWithoutNotify.
  void Type(const std::string& path, const std::string& text) { Find(path).GetComponent<InputField>()->SetText(text); }
  bool Usable(const std::string& path) { return Find(path).GetComponent<Button>()->interactable; }
  // The alert on screen ("" when none), dismissed.
  std::string TakeAlert() {
    SceneObject& panel = Find("Alert/AlertPanel");
    if (!panel.activeSelf()) return "";
    // Hiding the panel makes each alert count once: a second call gives "" unless a new alert came
    // up. The text is still readable on the hidden panel.
    panel.SetActive(false);
    return Text("Alert/AlertPanel/Window/AlertText");
  }
  // A reply, and the frame in which the routine that waits for it goes on.
  void Reply(const std::string& text) {
    GameClient::Instance().AddRecvString(text);
    // The first frame ends with the client taking the text in; the second lets the waiting routine
    // act on it.
    Frame();
    Frame();
  }

  // Everything the client sent since the last call, as texts. A request of its own ends the
  // list, so a test can say that nothing else went out.
  std::vector<std::string> Sent() {
    // Index 424242 belongs to no player in these tests, so this request cannot be mistaken for a
    // real record refresh. It needs an open connection, which is why a test that disconnects does
    // not call this afterwards.
    EXPECT_TRUE(GameClient::Send_UserInfo(424242));
    // Looks only at messages from seen onwards; otherwise the closing request of an earlier call
    // would end this one too soon.
    auto fenced = [this](const std::vector<clienttest::Bytes>& all) {
      for (size_t i = seen; i < all.size(); ++i) {
        if (clienttest::Inflated(all[i]).find("<useridx>424242<") != std::string::npos) return true;
      }
      return false;
    };
    std::vector<clienttest::Bytes> all;
    EXPECT_TRUE(peer.WaitReceived(seen + 1));
    // Messages reach the peer in their own time, so the loop fetches the list again and waits for
    // one more until the closing request is in it. The limit of 500 rounds keeps a lost request
    // from hanging the test.
    for (int i = 0; i < 500 && !fenced(all = peer.Received()); ++i) peer.WaitReceived(all.size() + 1);
    std::vector<std::string> out;
    for (; seen < all.size(); ++seen) {
      std::string text = clienttest::Inflated(all[seen]);
      if (text.find("<useridx>424242<") != std::string::npos) {
        // Steps over the closing request itself, so the next call starts with what was sent after
        // it.
        ++seen;
        break;
      }
      out.push_back(std::move(text));
    }
    return out;
  }
  static bool Has(const std::vector<std::string>& sent, size_t i, const std::string& part) {
    // The bound is checked first, so a request that was not sent reads as "does not contain" and
    // not as an access past the end.
    return i < sent.size() && sent[i].find(part) != std::string::npos;
  }

  Engine engine;
  clienttest::Peer peer;
  clienttest::Host* driver = nullptr;
  money::MoneyPanels panels;
  money::LobbyDepositRequest* lobbyCharge = nullptr;
  // How many of the peer's messages earlier Sent calls have dealt with. The peer keeps its whole
  // list, so this index is what separates old requests from new ones.
  size_t seen = 0;
};

// --- bank

TEST_F(Panels, TheBankPreviewStopsAtTheSourceBalanceAndAnAmountAboveItIsRefused) {
  Player(5'000'000, 1'000'000);
  Load();
  Tap("MoneyMenu/Bank");
  EXPECT_TRUE(Find("BankPanel").activeSelf());
  Sent();  // the opening's record refresh
  // The rows share one record of 5,000,000 in the wallet and 1,000,000 in the bank, since a
  // preview changes no balance. Depositing 7,000,000 is cut to the wallet's 5,000,000, which
  // leaves 0 there and 6,000,000 in the bank. Withdrawing 3,000,000 is cut to the bank's 1,000,000
  // in the same way.
  const struct {
    const char* tab;
    const char* typed;
    const char* shown;
    const char* bank;
    const char* wallet;
    const char* refusal;
  } cases[] = {
      {"BankDeposit", "7000000", "5000000", "6,000,000", "0", "Банкны хадгаламж алдагдлаа"},
      {"BankDeposit", "2000000", "2000000", "3,000,000", "3,000,000", nullptr},
      {"BankWithdrawal", "3000000", "1000000", "0", "6,000,000", "Мөнгө авах Бүтэлгүйтлээ"},
      {"BankWithdrawal", "250000", "250000", "750,000", "5,250,000", nullptr},
  };
  for (const auto& c : cases) {
    Tap("BankPanel/Window/" + std::string(c.tab));
    Type("BankPanel/Window/BankValue", c.typed);
    EXPECT_EQ(Text("BankPanel/Window/BankValue"), c.shown) << c.tab << " " << c.typed;
    EXPECT_EQ(Text("BankPanel/Window/BankBalance"), c.bank) << c.typed;
    EXPECT_EQ(Text("BankPanel/Window/MyPoint"), c.wallet) << c.typed;
    // The one-second work leaves the preview alone while an amount is typed.
    panels.OneSecondWork();
    EXPECT_EQ(Text("BankPanel/Window/BankBalance"), c.bank);
    // Rows within the balance end here without confirming, so no transfer alters the figures the
    // next row starts from.
    if (!c.refusal) continue;
    // Confirming more than there is: the failure alert, the whole balance in the input, nothing sent.
    Find("BankPanel/Window/BankValue").GetComponent<InputField>()->SetTextWithoutNotify(c.typed);
    Tap("BankPanel/Window/BankConfirm");
    EXPECT_EQ(TakeAlert(), c.refusal);
    EXPECT_EQ(Text("BankPanel/Window/BankValue"), c.shown);
    EXPECT_TRUE(Sent().empty());
  }
}

// Each row gives the server's answer, the alert and the balances afterwards, starting from
// 9,000,000 in the wallet. A reply with another result, or with none at all, counts as a failed
// transfer and leaves the record as it was.
TEST_F(Panels, ATransfersAlertFollowsTheServersAnswer) {
  const struct {
    const char* reply;
    const char* alert;
    std::int64_t wallet, bank;
  } cases[] = {
      {"<protocol>bankinout</protocol><result>success</result><money>100</money><bank>200</bank>",
       "Банкны хадгаламжийн амжилт", 100, 200},  // the reply's balances override the record
      {"<protocol>bankinout</protocol><result>seated at a table</result>", "Банкны хадгаламж алдагдлаа", 9'000'000, 0},
      {"<protocol>bankinout</protocol>", "Банкны хадгаламж алдагдлаа", 9'000'000, 0},
      {"<protocol>bankinout</protocol><result>success</result><money>1</money>", "Банкны хадгаламжийн амжилт", 9'000'000,
       0},  // made by the server, but a reply without both balances changes none
  };
  for (const auto& c : cases) {
    Player(9'000'000, 0);
    Load();
    panels.bank->OnClick_Bank();
    Tap("BankPanel/Window/BankDeposit");
    // The keypad builds the amount: 1, then 00 three times, makes 1000000.
    for (const char* key : {"Key1", "Key00", "Key00", "Key00"}) Tap("BankPanel/Window/Keypad/" + std::string(key));
    LogCapture log;
    Tap("BankPanel/Window/BankConfirm");
    Tap("BankPanel/Window/BankConfirm");  // a second press while the first waits: nothing more
    Sent();  // the opening's refresh and the transfer
    EXPECT_EQ(TakeAlert(), "") << "nothing claims success before the reply";
    Reply(c.reply);
    Frame();
    EXPECT_EQ(TakeAlert(), c.alert) << c.reply;
    EXPECT_EQ(PlayerInfo::Player->Money, c.wallet);
    EXPECT_EQ(PlayerInfo::Player->Bank, c.bank);
    // Refused or accepted, an answer ends the wait, so the dialog is free for another transfer.
    EXPECT_FALSE(panels.bank->TransferPending());
  }
}

TEST_F(Panels, ATransferWaitsForItsAnswerBeforeTheNextOneIsSent) {
  Player(9'000'000, 4'000'000);
  Load();
  panels.bank->OnClick_Bank();
  Frame();
  Sent();
  Type("BankPanel/Window/BankValue", "3000000");
  // No tab was tapped, and the request checked below has the type out: a freshly opened dialog
  // withdraws. The input is emptied once the transfer is sent.
  Tap("BankPanel/Window/BankConfirm");
  EXPECT_EQ(Text("BankPanel/Window/BankValue"), "");
  // A new amount while the first transfer waits for its answer is not sent.
  Type("BankPanel/Window/BankValue", "1000000");
  Tap("BankPanel/Window/BankConfirm");
  std::vector<std::string> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(Has(sent, 0, "<protocol>bankinout</protocol><type>out</type><money>3000000</money>")) << sent[0];
  // The press that was held back leaves its amount in the input, so the player can confirm it
  // later without typing again.
  EXPECT_EQ(Text("BankPanel/Window/BankValue"), "1000000");

  // The bank held 4,000,000 and 3,000,000 left it, so 1,000,000 remains, exactly the amount still
  // waiting in the input.
  Reply("<protocol>bankinout</protocol><result>success</result><money>12000000</money><bank>1000000</bank>");
  Frame();
  EXPECT_EQ(TakeAlert(), "Банк зарлагын гүйлгээ амжилт");
  Tap("BankPanel/Window/BankConfirm");
  sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(Has(sent, 0, "<type>out</type><money>1000000</money>"));
}

// The server's books, as a scripted peer keeps them: what each reply says and what the player's
// record shows afterwards.
struct Ledger {
  // Both balances move by the same amount in opposite directions, so their sum stays what it was
  // at the start.
  std::int64_t wallet, bank;
  // Books the transfer at once and returns the reply as a text. A test can therefore hold the
  // reply back while the server already counts the money as moved. The text keeps the balances of
  // its own moment, even if later transfers change the books.
  std::string Transfer(std::int64_t amount, bool in) {
    wallet += in ? -amount : amount;
    bank += in ? amount : -amount;
    return "<protocol>bankinout</protocol><result>success</result><money>" + std::to_string(wallet) + "</money><bank>" +
           std::to_string(bank) + "</bank>";
  }
  // The player's record with the balances as they stand now, as an answer to the userinfo request.
  std::string Record() const {
    return "<protocol>userinfo</protocol><result>success</result><useridx>7</useridx><money>" + std::to_string(wallet) +
           "</money><bank>" + std::to_string(bank) + "</bank>";
  }
};

// Two transfers, the first answered only after the panel gave up on it: the player is told the
// first one's outcome is not known, sees the server's balances, and each reply reports its own
// transfer; the second is never confirmed by the first's late reply.
TEST_F(Panels, ALateTransferReplyIsConsumedByTheTransferThatGaveUpNotByTheNextOne) {
  Player(9'000'000, 0);
  Ledger server{9'000'000, 0};
  Load();
  panels.bank->OnClick_Bank();
  Frame();
  Sent();
  Tap("BankPanel/Window/BankDeposit");
  Type("BankPanel/Window/BankValue", "1000000");
  Tap("BankPanel/Window/BankConfirm");
  // From here the server has 8,000,000 and 1,000,000 while the client still shows the old record.
  const std::string firstReply = server.Transfer(1'000'000, true);  // made, its answer held back
  EXPECT_EQ(Sent().size(), 1u);
  // 755 frames of 0.02 s make 15.1 s, just past the limit after which the dialog gives up.
  for (int i = 0; i < 15 * 50 + 5; ++i) Frame();
  EXPECT_EQ(TakeAlert(), money::kOutcomeNotKnown);
  // The balances are asked for; meanwhile the button, Enter included, sends nothing.
  std::vector<std::string> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  // After giving up, the client cannot tell whether the money moved. Until the server's record
  // arrives a new transfer would start from balances that may be wrong, so the button stays off.
  EXPECT_TRUE(Has(sent, 0, "<protocol>userinfo</protocol><useridx>7<"));
  EXPECT_FALSE(Usable("BankPanel/Window/BankConfirm"));
  Type("BankPanel/Window/BankValue", "2000000");
  Press(Key::Enter);
  EXPECT_TRUE(Sent().empty());
  Reply(server.Record());
  EXPECT_TRUE(Usable("BankPanel/Window/BankConfirm"));
  EXPECT_EQ(PlayerInfo::Player->Bank, server.bank);
  // Called by hand here: it is the work that brings the dialog's figures in line with the new
  // record.
  panels.OneSecondWork();
  EXPECT_EQ(Text("BankPanel/Window/BankBalance"), "1,000,000");

  Type("BankPanel/Window/BankValue", "2000000");
  Press(Key::Enter);
  const std::string secondReply = server.Transfer(2'000'000, true);
  sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(Has(sent, 0, "<protocol>bankinout</protocol><type>in</type><money>2000000</money>"));
  // This text carries the balances after the first transfer only. It must neither end the wait of
  // the second nor turn its button on again.
  Reply(firstReply);  // late: it tells of the first transfer, the second still waits
  EXPECT_EQ(TakeAlert(), "Банкны хадгаламжийн амжилт");
  EXPECT_TRUE(panels.bank->TransferPending());
  EXPECT_FALSE(Usable("BankPanel/Window/BankConfirm"));
  Reply(secondReply);
  EXPECT_EQ(TakeAlert(), "Банкны хадгаламжийн амжилт");
  EXPECT_FALSE(panels.bank->TransferPending());
  // 9,000,000 less 1,000,000 and 2,000,000 leaves 6,000,000 in the wallet and 3,000,000 in the
  // bank, so both transfers are counted once.
  EXPECT_EQ(PlayerInfo::Player->Money, server.wallet);
  EXPECT_EQ(PlayerInfo::Player->Bank, server.bank);
  EXPECT_EQ(Text("BankPanel/Window/BankBalance"), "3,000,000");
  EXPECT_EQ(Text("BankPanel/Window/MyPoint"), "6,000,000");
  // Both requests have been matched with their replies, so no leftover can claim the answer to a
  // later transfer.
  EXPECT_EQ(GameClient::Instance().Outstanding("bankinout"), 0u);
}

// The gift's permission belongs to its send button: a tap (as automation clicks) and Enter both
// go through it, so nothing is sent while the server forbids gifts.
TEST_F(Panels, NoGiftIsSentWhileTheServerForbidsItByTapOrEnter) {
  // The two ways to send get the same record, input and expectations, and each starts with a newly
  // loaded scene.
  for (const bool byEnter : {false, true}) {
    SCOPED_TRACE(byEnter ? "Enter" : "tap");
    Player(0, 40'000'000);
    PlayerInfo::WithdrawCheck = false;
    Load();
    panels.gift->OnClick_SendGift();
    Frame();
    Sent();
    Type("SendGiftPanel/Window/GiftNickName", "Saraa");
    Type("SendGiftPanel/Window/GiftValue", "30000000");
    if (byEnter) {
      Press(Key::Enter);
    } else {
      Tap("SendGiftPanel/Window/WithrawalBtn");
    }
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(TakeAlert(), "");
    // Allowed again (the next record): the same input sends exactly one gift.
    PlayerInfo::WithdrawCheck = true;
    // The flag alone does not turn the button on; the one-second work carries the permission over
    // to it.
    panels.OneSecondWork();
    if (byEnter) {
      // The second press finds the first gift still waiting for its answer, so just one request
      // may go out.
      Press(Key::Enter);
      Press(Key::Enter);
    } else {
      Tap("SendGiftPanel/Window/WithrawalBtn");
      Tap("SendGiftPanel/Window/WithrawalBtn");
    }
    const std::vector<std::string> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(Has(sent, 0, "<protocol>withdraw</protocol><money>30000000</money><nick>Saraa</nick>"));
  }
}

TEST_F(Panels, DigitKeysAndBackspaceWorkTheOpenDialogsKeypad) {
  Player(9'000'000, 45'600'000);
  Load();
  // A digit pressed now must not turn up in the bank dialog opened afterwards; the expected 127
  // would show it.
  Press(Key::Digit5);  // no dialog open: not taken
  panels.bank->OnClick_Bank();
  Frame();
  // Typing 1, 2, 0 gives 120, Backspace leaves 12 and 7 makes it 127.
  for (Key k : {Key::Digit1, Key::Digit2, Key::Digit0, Key::Backspace, Key::Digit7}) Press(k);
  EXPECT_EQ(Text("BankPanel/Window/BankValue"), "127");
  Press(Key::Escape);
  EXPECT_FALSE(Find("BankPanel").activeSelf());

  panels.gift->OnClick_SendGift();
  Frame();
  for (Key k : {Key::Digit3, Key::Digit0}) Press(k);
  EXPECT_EQ(Text("SendGiftPanel/Window/GiftValue"), "30");
  // The keys went to the gift dialog alone; the closed bank dialog kept its input.
  EXPECT_EQ(Text("BankPanel/Window/BankValue"), "127");
}

// --- gifts

TEST_F(Panels, GiftLimitsAndTheKeypadsSpecialKeys) {
  // The maximum is the bank balance rounded down to whole ten millions, so 45,600,000 gives
  // 40000000. The minimum is 30000000 when the rounded balance reaches it and 0 otherwise:
  // 25,000,000 rounds to 20000000, which is too little for a gift.
  const struct {
    std::int64_t bank;
    const char* max;
    const char* min;
  } cases[] = {{45'600'000, "40000000", "30000000"}, {25'000'000, "20000000", "0"}, {30'000'000, "30000000", "30000000"}};
  for (const auto& c : cases) {
    Player(0, c.bank);
    Load();
    panels.gift->OnClick_SendGift();
    Tap("SendGiftPanel/Window/ValueMax");
    EXPECT_EQ(Text("SendGiftPanel/Window/GiftValue"), c.max) << c.bank;
    Tap("SendGiftPanel/Window/ValueMin");
    EXPECT_EQ(Text("SendGiftPanel/Window/GiftValue"), c.min) << c.bank;
  }
  // Two zeros behind a lone 0 would make an amount with leading zeros, so the input goes empty;
  // behind a 5 they simply make 500.
  Type("SendGiftPanel/Window/GiftValue", "0");
  Tap("SendGiftPanel/Window/Keypad/Key00");
  EXPECT_EQ(Text("SendGiftPanel/Window/GiftValue"), "");
  Type("SendGiftPanel/Window/GiftValue", "5");
  Tap("SendGiftPanel/Window/Keypad/Key00");
  EXPECT_EQ(Text("SendGiftPanel/Window/GiftValue"), "500");
  // The button adds to what is typed: 500 becomes 10000500.
  Tap("SendGiftPanel/Window/Add10M");
  EXPECT_EQ(Text("SendGiftPanel/Window/GiftValue"), "10000500");
  Tap("SendGiftPanel/Window/Clear");
  EXPECT_EQ(Text("SendGiftPanel/Window/GiftValue"), "");
  // Typing beyond the bank balance: the preview takes the rounded balance.
  Type("SendGiftPanel/Window/GiftValue", "99000000");
  EXPECT_EQ(Text("SendGiftPanel/Window/GiftValue"), "30000000");
  EXPECT_EQ(Text("SendGiftPanel/Window/GiftMyPoint"), "0");
}

TEST_F(Panels, AGiftIsSentOnceFromTheMinimumUpToTheBankBalance) {
  // The bank holds 40,000,000 throughout. One alert serves both an amount under the minimum of
  // 30,000,000 and one above the balance, an unusable nickname has its own, and an empty amount
  // does nothing without a word.
  const struct {
    const char* nick;
    const char* amount;
    const char* alert;
    bool sent;
  } cases[] = {
      {"Saraa", "30000000", "", true},
      {"Saraa", "29999999", kNotEnough.c_str(), false},
      {"Saraa", "40000001", kNotEnough.c_str(), false},  // more than the bank holds
      {"", "30000000", "Тохирох утга оруулна уу", false},
      {"Saraa", "", "", false},
      {"<Saraa>", "30000000", "Тохирох утга оруулна уу", false},  // cannot go on the wire
  };
  for (const auto& c : cases) {
    Player(0, 40'000'000);
    PlayerInfo::WithdrawCheck = true;
    Load();
    panels.gift->OnClick_SendGift();
    Frame();
    Sent();
    EXPECT_TRUE(Usable("SendGiftPanel/Window/WithrawalBtn"));
    Type("SendGiftPanel/Window/GiftNickName", c.nick);
    // Keeps the amount as written, since the preview would cut 40000001 before the button could
    // refuse it.
    Find("SendGiftPanel/Window/GiftValue").GetComponent<InputField>()->SetTextWithoutNotify(c.amount);
    Tap("SendGiftPanel/Window/WithrawalBtn");
    // Calls the handler directly, so the single request has to be ensured by the dialog itself and
    // not just by a button that is switched off.
    panels.gift->OnClick_GiftConfirm();  // a repeated press or frame
    EXPECT_EQ(TakeAlert(), c.alert) << c.nick << " " << c.amount;
    const std::vector<std::string> sent = Sent();
    ASSERT_EQ(sent.size(), c.sent ? 1u : 0u) << c.amount;
    if (!c.sent) continue;
    EXPECT_TRUE(Has(sent, 0, "<protocol>withdraw</protocol><money>30000000</money><nick>Saraa</nick>")) << sent[0];
    EXPECT_FALSE(Usable("SendGiftPanel/Window/WithrawalBtn"));
    // Reopened while the gift waits for its answer: still unusable; once it came, usable again.
    panels.gift->OnClick_SendGift();
    Frame();
    EXPECT_FALSE(Usable("SendGiftPanel/Window/WithrawalBtn"));
    Reply("<protocol>withdraw</protocol><result>success</result>");
    EXPECT_EQ(TakeAlert(), "Таны хүсэлт амжилттай илгээгдлээ");
    panels.gift->OnClick_SendGift();
    Frame();
    EXPECT_TRUE(Usable("SendGiftPanel/Window/WithrawalBtn"));
  }
}

// The bank details in the record replace the typed recipient: the field is filled from them,
// read-only and without its rim. They have to be set before Load, as the dialogs read them for
// this scene.
TEST_F(Panels, TheGiftButtonFollowsThePermissionAndABankNameFixesTheRecipient) {
  Player(0, 40'000'000);
  PlayerInfo::Player->BankInfo = "KhanBank/5001234567/Bold";
  PlayerInfo::WithdrawCheck = false;
  Load();
  panels.gift->OnClick_SendGift();
  Frame();
  EXPECT_FALSE(Usable("SendGiftPanel/Window/WithrawalBtn"));
  EXPECT_EQ(Text("SendGiftPanel/Window/GiftNickName"), "KhanBank/5001234567/Bold");
  EXPECT_TRUE(Find("SendGiftPanel/Window/GiftNickName").GetComponent<InputField>()->readOnly);
  EXPECT_FALSE(Find("SendGiftPanel/Window/GiftNickName/Rim").activeSelf());
  // The channel's gift dialog locks the charge dialog's name the same way.
  EXPECT_EQ(Text("DepositRequestPanel/Window/DRUserNickName"), "KhanBank/5001234567/Bold");
  EXPECT_TRUE(Find("DepositRequestPanel/Window/DRUserNickName").GetComponent<InputField>()->readOnly);
}

TEST_F(Panels, AGiftsAlertFollowsItsOwnReplyAndTheRoomListAsksForTheRecordAfter) {
  // Both screens use the same gift dialog and show the same alerts. They differ after the answer:
  // the room list asks for the player's record again, whether the gift went through or not, and
  // the channel sends nothing.
  for (scenes::MoneyHost host : {scenes::MoneyHost::Channel, scenes::MoneyHost::LobbyHoldem}) {
    Player(0, 42'345'678);
    PlayerInfo::WithdrawCheck = true;
    Load(host);
    Sent();
    panels.OneSecondWork();
    EXPECT_EQ(Text("SendGiftPanel/Window/GiftMyPoint"), "42,345,678");
    EXPECT_EQ(Text("BankPanel/Window/BankBalance"), "42,345,678");
    // A reply still on its way from an earlier visit answers nothing here.
    Reply("<protocol>withdraw</protocol><result>success</result>");
    panels.OneSecondWork();
    EXPECT_EQ(TakeAlert(), "");
    // The second gift uses the same scene as the first, so this also shows that an answered gift
    // leaves the dialog ready to send again.
    for (const char* reply : {"<result>success</result>", "<result>no nick</result>"}) {
      panels.gift->OnClick_SendGift();
      Type("SendGiftPanel/Window/GiftNickName", "Saraa");
      Type("SendGiftPanel/Window/GiftValue", "30000000");
      Tap("SendGiftPanel/Window/WithrawalBtn");
      Sent();
      Reply(std::string("<protocol>withdraw</protocol>") + reply);
      // The opening result tag is eight characters long, so index 8 is the first letter of the
      // result: s for success, n for the refusal.
      EXPECT_EQ(TakeAlert(), reply[8] == 's' ? "Таны хүсэлт амжилттай илгээгдлээ" : kNotEnough) << reply;
      const std::vector<std::string> sent = Sent();
      if (host == scenes::MoneyHost::Channel) {
        EXPECT_TRUE(sent.empty());
      } else {
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_TRUE(Has(sent, 0, "<protocol>userinfo</protocol><useridx>7<"));
      }
    }
  }
}

// --- charge and account requests

TEST_F(Panels, AChargeNeedsAtLeast20000ThatFitsTheWire) {
  // 9223372036854775808 is one more than a signed 64-bit number can hold, and 12a is no number at
  // all. Both are refused like an amount below 20000, with an alert and no request.
  const struct {
    const char* amount;
    bool sent;
  } cases[] = {{"19999", false}, {"20000", true}, {"", false}, {"9223372036854775808", false}, {"12a", false}};
  for (const auto& c : cases) {
    Player(0, 0);
    // Both gates of the charge are open in each row, so the amount alone decides the outcome.
    PlayerInfo::DepositRequestCheck = true;
    PlayerInfo::AccountRequestState = 1;
    Load();
    panels.charge->OnClick_DepositRequest();
    Type("DepositRequestPanel/Window/DRUserNickName", "Bold");
    Find("DepositRequestPanel/Window/DRValue").GetComponent<InputField>()->SetTextWithoutNotify(c.amount);
    Frame();
    Sent();
    Tap("DepositRequestPanel/Window/DepositBtn");
    panels.charge->OnClick_DepositRequestConfirm();  // a repeated press: the first one closed the road
    const std::vector<std::string> sent = Sent();
    if (c.sent) Reply("<protocol>deposit</protocol><result>success</result>");
    EXPECT_EQ(TakeAlert(), c.sent ? "Данс цэнэглэх амжилт" : "Данс цэнэглэх Бүтэлгүйтлээ") << c.amount;
    ASSERT_EQ(sent.size(), c.sent ? 1u : 0u) << c.amount;
    // Sending takes the permission away on the client at once, which is what stops the repeated
    // press. A refused amount leaves it, so the player can correct the input.
    EXPECT_EQ(PlayerInfo::DepositRequestCheck, !c.sent);
    if (!c.sent) continue;
    EXPECT_TRUE(Has(sent, 0, "<protocol>deposit</protocol><money>20000</money><message>Bold</message><clientdvn>KESTRUM</clientdvn>"))
        << sent[0];
    EXPECT_FALSE(Usable("DepositRequestPanel/Window/DepositBtn"));
  }
}

TEST_F(Panels, TheChargeRoadsButtonsFollowTheRecordEveryFrame) {
  // State -1 means no account was asked for, 0 that the request is waiting and 1 that it was
  // granted. While a charge is allowed, -1 turns on the account button and 1 the charge button.
  // Once it is not allowed both are off and the deposit check is on, whatever the state. Without a
  // bank account to pay into, the account button is hidden.
  const struct {
    bool bankPayment;
    std::int32_t state;
    bool deposit;
    bool accountShown, accountUsable, charge, check;
  } cases[] = {
      {true, -1, true, true, true, false, false},  {true, 0, true, true, false, false, false},
      {true, 1, true, true, false, true, false},   {true, -1, false, true, false, false, true},
      {true, 1, false, true, false, false, true},  {false, -1, true, false, true, false, false},
  };
  for (const auto& c : cases) {
    PlayerInfo::PayInfo.BankAccount = c.bankPayment ? "Test Bank 0000" : "";
    Player(0, 0);
    Load();
    panels.LoadPaymentMethods();
    // The state changes after the scene was built, so the buttons can only be right if they are
    // worked out again from the record and not remembered from Load.
    PlayerInfo::AccountRequestState = c.state;
    PlayerInfo::DepositRequestCheck = c.deposit;
    panels.UpdateAccountButtons();
    const std::string at = std::to_string(c.state) + (c.deposit ? " deposit" : "") + (c.bankPayment ? " bank" : "");
    EXPECT_EQ(Find("DepositRequestPanel/Window/AccountReqBtn").activeSelf(), c.accountShown) << at;
    // Whether a hidden button is usable makes no difference, so that column is not read for the
    // row without a bank account.
    if (c.accountShown) {
      EXPECT_EQ(Usable("DepositRequestPanel/Window/AccountReqBtn"), c.accountUsable) << at;
    }
    EXPECT_EQ(Usable("DepositRequestPanel/Window/DepositBtn"), c.charge) << at;
    EXPECT_EQ(Usable("MoneyMenu/DepositOverlap"), c.check) << at;
  }
  // The account request: asked at once, the button off in the same frame.
  PlayerInfo::PayInfo.BankAccount = "Test Bank 0000";
  Load();
  panels.LoadPaymentMethods();
  PlayerInfo::AccountRequestState = -1;
  PlayerInfo::DepositRequestCheck = true;
  panels.UpdateAccountButtons();
  Tap("MoneyMenu/DepositRequest");
  Sent();
  Tap("DepositRequestPanel/Window/AccountReqBtn");
  // The tap has already moved the state from -1 to 0, so this second request is dropped. The list
  // below holds one addaccreq and one chkaccreq, not two of each.
  panels.charge->OnClick_SendAccountRequest();
  panels.UpdateAccountButtons();
  EXPECT_EQ(PlayerInfo::AccountRequestState, 0);
  EXPECT_FALSE(Usable("DepositRequestPanel/Window/AccountReqBtn"));
  const std::vector<std::string> sent = Sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_TRUE(Has(sent, 0, "<protocol>addaccreq</protocol>"));
  EXPECT_TRUE(Has(sent, 1, "<protocol>chkaccreq</protocol>"));
  // The payment settings are shared by the whole program; left filled, they would offer payment
  // ways to later tests.
  PlayerInfo::PayInfo.ZeroSet();
}

TEST_F(Panels, PaymentWaysComeFromTheDepositAccountReply) {
  // A payment way needs both of its values. In the first row PayPal lacks its key, in the second
  // the bank lacks its name, and in the third a PayPal key comes without an account, so none of
  // these is offered.
  const struct {
    const char* reply;
    bool bank, paypal, stripe;
  } cases[] = {
      {"<protocol>dpacc</protocol><acc>A</acc><bank>B</bank><paypal>pp</paypal>", true, false, false},
      {"<protocol>dpacc</protocol><acc>A</acc><paypal>pp</paypal><paypal-key>k</paypal-key>", false, true, false},
      {"<protocol>dpacc</protocol><stripe>s</stripe><stripe-key>k</stripe-key><paypal-key>k</paypal-key>", false, false, true},
  };
  for (const auto& c : cases) {
    // The reply comes before the scene is loaded, so the settings have to wait in PlayerInfo until
    // LoadPaymentMethods reads them.
    Reply(c.reply);
    Load();
    panels.LoadPaymentMethods();
    EXPECT_EQ(panels.charge->m_IsBankPaymentAvailable, c.bank) << c.reply;
    EXPECT_EQ(panels.charge->m_IsPaypalPaymentAvailable, c.paypal) << c.reply;
    EXPECT_EQ(panels.charge->m_IsStripePaymentAvailable, c.stripe) << c.reply;
  }
  PlayerInfo::PayInfo.ZeroSet();
}

// The room list's small charge dialog, as the room list builds it: the channel's gates, one
// request per press, and the alert the server's answer calls for.
TEST_F(Panels, TheRoomListsChargeDialogFilesOneRequestOnlyWhenAllowedAndShowsTheAnswer) {
  // The first two rows close one gate each, the flag or the account state, and must send nothing.
  // The last two open both gates and differ only in the server's answer.
  const struct {
    const char* name;
    bool check;
    std::int32_t state;
    const char* reply;  // none: nothing may be sent
    const char* alert;
  } cases[] = {
      {"no charge allowed", false, 1, nullptr, ""},
      {"no account granted", true, 0, nullptr, ""},
      {"accepted", true, 1, "<result>success</result>", "Данс цэнэглэх амжилт"},
      {"refused by the server", true, 1, "<result>no account</result>", "Данс цэнэглэх Бүтэлгүйтлээ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoginSession::Instance().m_LoginID = "bold77";
    Player(0, 0);
    PlayerInfo::DepositRequestCheck = c.check;
    PlayerInfo::AccountRequestState = c.state;
    // This small dialog belongs to the room list's set of panels, so the host has to be named
    // here.
    Load(scenes::MoneyHost::LobbyHoldem);
    Sent();
    ASSERT_NE(panels.lobbyCharge.get(), nullptr);
    panels.lobbyCharge->OnClick_DepositRequest();
    Frame();
    // The name shown is the login ID, while the account holder typed further down is what goes out
    // as the message.
    EXPECT_EQ(Text("LobbyDepositPanel/Window/NickNameText"), "bold77");
    EXPECT_EQ(Usable("LobbyDepositPanel/Window/DepositRequestOk"), c.reply != nullptr);
    Type("LobbyDepositPanel/Window/DRValue", "50000");
    Type("LobbyDepositPanel/Window/BankAccountName", "Bold Bat");
    Tap("LobbyDepositPanel/Window/DepositRequestOk");
    Tap("LobbyDepositPanel/Window/DepositRequestOk");  // a second press while the first waits
    const std::vector<std::string> sent = Sent();
    ASSERT_EQ(sent.size(), c.reply ? 1u : 0u);
    EXPECT_EQ(TakeAlert(), "") << "nothing is claimed before the answer";
    if (!c.reply) continue;
    EXPECT_TRUE(Has(sent, 0, "<protocol>deposit</protocol><money>50000</money><message>Bold Bat</message><clientdvn>KESTRUM</clientdvn>"));
    // Still off after sending, until a new record allows a charge again.
    EXPECT_FALSE(Usable("LobbyDepositPanel/Window/DepositRequestOk"));
    Reply(std::string("<protocol>deposit</protocol>") + c.reply);
    EXPECT_EQ(TakeAlert(), c.alert);
  }
}

// --- the deposit check

TEST_F(Panels, TheDepositCheckSendsTheMomentAsMonthDayHourMinute) {
  // Two digits each for month, day, hour and minute; year and seconds are dropped. 5 March
  // 14:07:33 becomes 03051407, and midnight keeps its zeros.
  EXPECT_EQ(money::SendDepositOverlap::FormatDate({2026, 3, 5, 14, 7, 33}), "03051407");
  EXPECT_EQ(money::SendDepositOverlap::FormatDate({2026, 12, 31, 0, 0, 0}), "12310000");

  Load();
  Frame();
  Tap("MoneyMenu/DepositOverlap");
  EXPECT_TRUE(Find("SendDepositOverlap").activeSelf());
  const char* fields[] = {"DepName", "DepName_acc", "DepAccount"};
  // The button is checked before each field is filled, so it has to stay off with none, one or two
  // of the three and come on only with the last.
  for (const char* f : fields) {
    EXPECT_FALSE(Usable("SendDepositOverlap/Window/Send")) << "before " << f;
    Type(std::string("SendDepositOverlap/Window/") + f, "x");
    Frame();
  }
  EXPECT_TRUE(Usable("SendDepositOverlap/Window/Send"));
  Type("SendDepositOverlap/Window/DepName", "Bold");
  Type("SendDepositOverlap/Window/DepName_acc", "Bold Bat");
  Type("SendDepositOverlap/Window/DepAccount", "5001234567");

  // The picker opens on the stored moment and hands back what its wheels show.
  Tap("SendDepositOverlap/Window/SelectDateButton");
  EXPECT_TRUE(Find("DatePicker").activeSelf());
  // Sets the wheels to a fixed moment, so the text and the request below do not depend on the
  // clock of the machine.
  panels.depositCheck->m_DatePicker->Init({2026, 3, 5, 14, 7, 0});
  Tap("DatePicker/Window/OK");
  EXPECT_FALSE(Find("DatePicker").activeSelf());
  EXPECT_EQ(Text("SendDepositOverlap/Window/SelectDate"), "2026/03/05\n14:07");

  Sent();
  // The shown date includes the year and a line break, but the request carries the short form,
  // 03051407.
  Tap("SendDepositOverlap/Window/Send");
  const std::vector<std::string> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(Has(sent, 0,
                  "<protocol>depov</protocol><date>03051407</date><name>Bold</name><nameacc>Bold Bat</nameacc>"
                  "<acc>5001234567</acc>"))
      << sent[0];
  EXPECT_FALSE(Find("SendDepositOverlap").activeSelf());
  // The toast appears in the frame after the form has closed.
  Frame();
  EXPECT_EQ(Text("Toast/Text"), "Гүйлгээний утгыг шалгаж байна\nШалгаж дуусаад мессэж - ээр хариу өгөх болно.");
  EXPECT_TRUE(Find("Toast/Text").activeSelf());
  // Opened again, the form is empty.
  panels.charge->OnClick_DepositRequestOverlap();
  EXPECT_EQ(Text("SendDepositOverlap/Window/DepName"), "");
}

// --- the card payment page

class CardPay : public Panels {
 protected:
  // Made-up hosts that the fake web view and fake HTTP service answer for, so the tests compare
  // addresses without a network.
  static constexpr const char* kBilling = "https://billing.example";
  // The address expected for the key k&ey=1. Its & and = have to be percent-encoded, or the query
  // would split into another parameter in the middle of the key.
  static constexpr const char* kRateUrl =
      "https://rates.example/api/v7/convert?q=MNT_usd&compact=ultra&apiKey=k%26ey%3D1";
  void TearDown() override {
    // The payment settings are cleared first, while the shared record still belongs to this test,
    // then the base class disconnects and resets the rest.
    PlayerInfo::PayInfo.ZeroSet();
    Panels::TearDown();
  }
  FakeWebViews& views() { return static_cast<FakeWebViews&>(engine.webViews()); }
  FakeHttp& http() { return static_cast<FakeHttp&>(engine.http()); }
  // The channel screen opened with these payment settings; the rate page answers `rateBody`.
  void Open(bool stripe, bool paypal, const std::string& rateBody = R"({"MNT_USD":0.000351})") {
    WebSockClient::PayInfo& pay = PlayerInfo::PayInfo;
    // The quote, backslash and line break are put in on purpose: passed on without escaping, they
    // would break the script call that hands the keys to the page.
    pay.StripeAcc = stripe ? "pk_'quote" : "";
    pay.StripeKey = stripe ? "sk_\\back'slash\nline" : "";
    pay.PaypalAcc = paypal ? "client-id" : "";
    pay.PaypalKey = paypal ? "pay'pal-secret" : "";
    // Has to be in place before the rate is requested by the steps below, or the request would
    // find no page.
    http().SetPage(kRateUrl, 200, rateBody);
    Load();
    money::CardPayment& card = *panels.cardPayment;
    // The component exists only once Load has built the scene, and it needs its hosts before
    // LoadPaymentMethods. The two frames after that let the rate request go out and its answer be
    // taken in.
    card.m_BillingHost = kBilling;
    card.m_CurrencyHost = "https://rates.example/";
    card.m_CurrencyKey = "k&ey=1";
    panels.LoadPaymentMethods();
    Frame();
    Frame();
    panels.UpdateAccountButtons();
    Sent();
  }
  // Types the amount in the charge dialog (opened if need be) and presses the card button.
  void Pay(const std::string& amount) {
    // The charge dialog stays open when a payment page ends, so a test that pays twice presses the
    // menu button only the first time.
    if (!Find("DepositRequestPanel").activeSelf()) Tap("MoneyMenu/DepositRequest");
    Type("DepositRequestPanel/Window/DRValue", amount);
    Tap("DepositRequestPanel/Window/CardPaymentBtn");
    Frame();
  }
  FakeWebView& Page() {
    // The fake keeps the views it has made, so a test can still ask a destroyed page for its
    // scripts, cache and state.
    EXPECT_NE(views().last(), nullptr);
    return *views().last();
  }
  bool BackdropShown() { return Find("CardPaymentPanel").activeSelf(); }
  LogCapture log;
};

TEST_F(CardPay, WithBothProvidersTheStripePageGetsItsKeysAndTheAmountAsOneEscapedCall) {
  Open(true, true);
  EXPECT_TRUE(Find("DepositRequestPanel/Window/CardPaymentBtn").activeSelf());
  Pay("50000");
  ASSERT_TRUE(BackdropShown());
  FakeWebView& page = Page();
  EXPECT_EQ(page.loaded, std::vector<std::string>{"https://billing.example/stripe"});
  EXPECT_EQ(page.schemes, std::vector<std::string>{"kestrum"});
  EXPECT_TRUE(page.javaScriptEnabled);
  EXPECT_TRUE(page.shown);
  EXPECT_FLOAT_EQ(page.showDuration, 0.4f);
  EXPECT_EQ(page.allowedOrigin(), "https://billing.example");
  auto area = [&] {
    // The expected frame is computed from the panel's corners and not written as numbers, so it
    // holds wherever the layout puts the panel.
    const auto corners = Find("CardPaymentPanel/Window/WebViewPanel").WorldCorners();
    return Rect{corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
  };
  EXPECT_EQ(page.frame(), area());
  // The area moves: the page follows it in that frame.
  const Rect before = area();
  Find("CardPaymentPanel/Window/WebViewPanel").SetAnchoredPosition({0, 40});
  Frame();
  ASSERT_NE(area(), before);
  EXPECT_EQ(page.frame(), area());

  // Every page-finished makes the call again.
  page.FinishLoad(200);
  Frame();
  page.FinishLoad(200);
  Frame();
  // The quote becomes backslash and quote, the backslash is doubled and the line break turns into
  // backslash and n. The amount goes in as a bare number, without quotes.
  const std::string call = R"(setParameters('pk_\'quote', 'sk_\\back\'slash\nline', 50000))";
  EXPECT_EQ(page.scripts, (std::vector<std::string>{call, call}));
  Frame();  // the second answer
  // Each script call is answered separately, and the second answer needed the extra frame above.
  EXPECT_EQ(log.Count("Set value success:"), 2u);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(CardPay, ThePaypalPageGetsTheEnvironmentKeysAmountAndRate) {
  Open(false, true);
  Pay("123456");
  FakeWebView& page = Page();
  EXPECT_EQ(page.loaded, std::vector<std::string>{"https://billing.example/paypal"});
  // The fake would otherwise report success by itself; here the test gives the answer by hand so
  // that it can be an error.
  page.answerScripts = false;
  page.FinishLoad(200);
  Frame();
  // The amount is passed as typed, and the last value is the rate from the body that Open set,
  // written as a plain decimal.
  EXPECT_EQ(page.scripts,
            std::vector<std::string>{R"(setParameters('production', 'client-id', 'pay\'pal-secret', 123456, 0.000351))"});
  page.AnswerScript("1", "ReferenceError: setParameters is not defined");
  Frame();
  EXPECT_TRUE(log.Contains("Something goes wrong: ReferenceError: setParameters is not defined"));
  EXPECT_TRUE(BackdropShown());  // a failed call changes nothing else
}

TEST_F(CardPay, SuccessSendsTheTypedAmountAndShowsThePagesAmount) {
  Player(1'000'000, 0);
  Open(true, false);
  Pay("50000");
  FakeWebView& page = Page();
  // The page reports 20.55, the amount in its own currency, while 50000 was typed. The alert shows
  // the first and the server is told the second, so the two must not be mixed up.
  page.Navigate("kestrum://success?amount=20.55");
  Frame();
  EXPECT_EQ(TakeAlert(), "Your payment of 20.55 is succeded!");
  const std::vector<std::string> sent = Sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_TRUE(Has(sent, 0, "<protocol>cardpay</protocol><money>50000</money><dvn>KESTRUM</dvn>")) << sent[0];
  EXPECT_FALSE(BackdropShown());
  EXPECT_TRUE(page.destroyed());
  EXPECT_EQ(page.cacheCleared, 1);
  // The flow lets go of the page and sets the amount back to 0, so nothing of this payment can
  // slip into the next one.
  EXPECT_EQ(panels.cardPayment->webView, nullptr);
  EXPECT_EQ(panels.cardPayment->m_CardPayValue, 0);
  EXPECT_TRUE(log.Contains("kestrum://success?amount=20.55"));
}

// "cardpay" has no reply, so the wallet under the success alert is asked for right behind it,
// once; whatever record comes (at once, late, twice or never) sets the figure, and nothing else
// is sent or shown.
TEST_F(CardPay, AfterASuccessTheWalletIsAskedForOnceAndFollowsTheRecordThatComes) {
  const std::string record =
      "<protocol>userinfo</protocol><result>success</result><useridx>7</useridx><money>1050000</money><bank>0</bank>";
  // The late and the missing record wait 20 * 50 frames, 20 s on the manual clock. In that time
  // the wallet has to stay at 1,000,000 without an alert or another request.
  const struct {
    const char* way;
    int replies;
    int framesFirst;
  } cases[] = {{"at once", 1, 0}, {"late", 1, 20 * 50}, {"twice", 2, 0}, {"never", 0, 20 * 50}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.way);
    Player(1'000'000, 0);
    Open(true, false);
    Pay("50000");
    Page().Navigate("kestrum://success?amount=50000");
    Frame();
    EXPECT_EQ(TakeAlert(), "Your payment of 50000 is succeded!");
    const std::vector<std::string> sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(Has(sent, 0, "<protocol>cardpay</protocol><money>50000</money>"));
    EXPECT_TRUE(Has(sent, 1, "<protocol>userinfo</protocol><useridx>7<")) << sent[1];
    for (int i = 0; i < c.framesFirst; ++i) Frame();
    EXPECT_EQ(PlayerInfo::Player->Money, 1'000'000);  // not guessed meanwhile
    // The record states the balance and not a difference, so receiving it twice still gives
    // 1,050,000.
    for (int i = 0; i < c.replies; ++i) Reply(record);
    EXPECT_EQ(PlayerInfo::Player->Money, c.replies > 0 ? 1'050'000 : 1'000'000);
    EXPECT_EQ(TakeAlert(), "");
    EXPECT_TRUE(Sent().empty());
    Pay("50000");  // the flow is ready for the next payment
    EXPECT_TRUE(Page().shown);
  }
}

TEST_F(CardPay, ASuccessThatCannotReachTheServerIsLogged) {
  Open(true, false);
  Pay("75000");
  // The connection goes while the page is open, so the result arrives with no way to pass it on.
  // The player still sees the success the page reported; the amount is kept in the log.
  GameClient::Instance().Disconnect();
  Page().Navigate("kestrum://success?amount=75000");
  Frame();
  EXPECT_EQ(TakeAlert(), "Your payment of 75000 is succeded!");
  EXPECT_TRUE(log.Contains("Card payment of 75000 could not be sent to the server"));
}

TEST_F(CardPay, FailureShowsThePagesErrorAndOtherWaysOutSendNothing) {
  Open(true, false);
  Pay("50000");
  // The error text comes encoded in the address: %20 and + both stand for a space and %0A for a
  // line break.
  Page().Navigate("kestrum://failure?error=Card%20declined%0Atry+again");
  Frame();
  EXPECT_EQ(TakeAlert(), "Card declined\ntry again");
  EXPECT_FALSE(BackdropShown());
  EXPECT_TRUE(Page().destroyed());
  // A path the flow does not know is only logged; the page stays.
  Pay("50000");
  Page().Navigate("kestrum://progress?step=2");
  Frame();
  EXPECT_TRUE(log.Contains("kestrum://progress?step=2"));
  EXPECT_TRUE(BackdropShown());
  EXPECT_EQ(TakeAlert(), "");
  // The close button.
  Tap("CardPaymentPanel/Window/CardPaymentClose");
  EXPECT_FALSE(BackdropShown());
  EXPECT_TRUE(Page().destroyed());
  EXPECT_EQ(Page().cacheCleared, 1);
  // The page's own close.
  Pay("50000");
  Page().RequestClose();
  Frame();
  EXPECT_FALSE(BackdropShown());
  EXPECT_TRUE(Page().destroyed());
  EXPECT_EQ(panels.cardPayment->webView, nullptr);
  EXPECT_TRUE(Sent().empty());
}

// 2147483648 is one more than a signed 32-bit number can hold, and 29999 is one below the minimum.
// An empty input is refused too and shows 0 afterwards, while the other amounts stay as typed.
TEST_F(CardPay, AmountsFrom30000ThatFitThirtyTwoBitsOpenThePage) {
  Open(true, false);
  const std::string refused = AlertPanel::GetAlertTypeString(AlertType::ChargeRequestFail);
  const struct {
    const char* typed;
    bool opens;
    const char* after;
  } cases[] = {{"", false, "0"}, {"29999", false, "29999"}, {"2147483648", false, "2147483648"}, {"30000", true, "30000"}};
  for (const auto& c : cases) {
    // The fake's list of views only grows, so the count before and after tells whether this row
    // opened a page.
    const size_t before = views().views().size();
    Pay(c.typed);
    EXPECT_EQ(views().views().size(), before + (c.opens ? 1 : 0)) << c.typed;
    EXPECT_EQ(BackdropShown(), c.opens) << c.typed;
    EXPECT_EQ(TakeAlert(), c.opens ? "" : refused) << c.typed;
    EXPECT_EQ(Text("DepositRequestPanel/Window/DRValue"), c.after);
  }
  // A second press while the page is open does not open another.
  panels.cardPayment->OnClick_CardPayment();
  EXPECT_EQ(views().views().size(), 1u);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(CardPay, WithoutAProviderTheButtonIsHiddenAndNothingOpens) {
  Open(false, false);
  EXPECT_FALSE(Find("DepositRequestPanel/Window/CardPaymentBtn").activeSelf());
  panels.cardPayment->m_Charge->m_DRValue->SetText("50000");
  // Called directly because the hidden button cannot be tapped; the flow itself must refuse, and
  // without an alert.
  panels.cardPayment->OnClick_CardPayment();
  EXPECT_TRUE(views().views().empty());
  EXPECT_FALSE(BackdropShown());
  EXPECT_EQ(TakeAlert(), "");
}

TEST_F(CardPay, WithoutAWebViewTheBackdropGoesAgain) {
  Open(true, false);
  // No view can be created from now on. The backdrop would then cover the dialog with nothing in
  // front of it, so the flow has to take it away again.
  views().available = false;
  Pay("50000");
  EXPECT_FALSE(BackdropShown());
  EXPECT_EQ(panels.cardPayment->webView, nullptr);
}

TEST_F(CardPay, LeavingTheScreenClosesThePage) {
  Open(true, false);
  Pay("50000");
  FakeWebView& page = Page();
  engine.scenes().Register("Elsewhere", [](Scene&) {});
  // The new screen replaces the one that owned the page, without the close button being used.
  engine.scenes().LoadSceneNow("Elsewhere");
  Frame();
  EXPECT_TRUE(page.destroyed());
  EXPECT_EQ(page.cacheCleared, 1);
}

// Every way the page can end takes it off the screen in that frame and, where the screen goes
// on, leaves the flow ready for the next payment.
TEST_F(CardPay, EveryWayThePageEndsDestroysItInThatFrame) {
  // Each row ends the page in its own way but runs no frame itself; the single Frame after it has
  // to be enough. That is why the button and Escape go straight to the input here and not through
  // Tap or Press, which would add a frame. Quitting and changing the screen leave no dialog to
  // look at, so those rows stop after the page is checked.
  const struct {
    const char* way;
    std::function<void()> end;
    bool screenGoesOn;
  } cases[] = {
      {"the page's Confirm", [&] { Page().Navigate("kestrum://success?amount=50000"); }, true},
      {"the page's Cancel", [&] { Page().Navigate("kestrum://failure?error=Declined"); }, true},
      {"the page's own close", [&] { Page().RequestClose(); }, true},
      {"the close button", [&] { engine.input().Tap(Find("CardPaymentPanel/Window/CardPaymentClose")); }, true},
      {"Escape", [&] { engine.input().KeyPress(engine::Key::Escape); }, true},
      {"the charge dialog closed under it", [&] { panels.charge->OnClick_DepositRequestClose(); }, true},
      {"the backdrop hidden by other code", [&] { Find("CardPaymentPanel").SetActive(false); }, true},
      {"the client quitting", [&] { engine.ApplicationQuit(); }, false},
      {"another screen", [&] {
         engine.scenes().Register("Elsewhere", [](Scene&) {});
         engine.scenes().LoadScene("Elsewhere");
       }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.way);
    Open(true, false);
    Pay("50000");
    FakeWebView& page = Page();
    ASSERT_TRUE(page.shown);
    c.end();
    Frame();
    EXPECT_TRUE(page.destroyed());
    EXPECT_FALSE(page.shown);
    if (!c.screenGoesOn) continue;
    EXPECT_EQ(panels.cardPayment->webView, nullptr);
    EXPECT_FALSE(BackdropShown());
    TakeAlert();
    Pay("50000");  // a new payment opens a new page
    // The old view is still held by the fake, so a different address means that a new page was
    // really opened.
    EXPECT_NE(&Page(), &page);
    EXPECT_TRUE(Page().shown);
  }
}

TEST_F(CardPay, TheRateFollowsTheCurrencyService) {
  // Different from both the rate in the reply and the fallback, so each row shows which of the
  // three was used.
  const float kept = 0.0005f;
  // A usable body sets its rate and an empty one leaves the present rate alone. A refusal, a
  // failed transfer, a body that cannot be read, a missing member or a zero all lead to the
  // fallback 0.000364.
  const struct {
    const char* name;
    int status;  // 0: the transfer fails
    const char* body;
    float rate;
  } cases[] = {
      {"a rate", 200, R"({"MNT_USD":0.000351})", 0.000351f},
      {"an empty body keeps the rate", 200, "", kept},
      {"a refusal", 403, R"({"error":"bad apiKey"})", 0.000364f},
      {"no answer", 0, "", 0.000364f},
      {"not JSON", 200, "<html>", 0.000364f},
      {"no member", 200, R"({"USD_MNT":2750})", 0.000364f},
      {"a zero rate", 200, R"({"MNT_USD":0})", 0.000364f},
  };
  Open(false, true);
  money::CardPayment& card = *panels.cardPayment;
  for (const auto& c : cases) {
    if (c.status == 0) {
      http().SetFailure(kRateUrl, "connection refused");
    } else {
      http().SetPage(kRateUrl, c.status, c.body);
    }
    // Set anew for each row, since the previous one may have changed it.
    card.m_CurrencyConvertRate = kept;
    card.StartRoutine(card.GetCurrencyConvertRate(), "rate");
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(card.m_CurrencyConvertRate, c.rate) << c.name;
  }
  EXPECT_EQ(http().calls().back().url, kRateUrl);
  // The key is in the query: no log line may show it.
  for (const std::string& line : log.Texts()) EXPECT_EQ(line.find("k%26ey"), std::string::npos) << line;
  // The rate goes into a script call, so it is written without an exponent and without the extra
  // digits a float of this size would show at full precision.
  EXPECT_EQ(money::CardPayment::DecimalRate(0.000364f), "0.000364");
}

// Checks the quoting on its own, without a page. Quotes, backslashes and control characters are
// escaped, while double quotes and Cyrillic letters pass as they are. The line separators U+2028
// and U+2029 are escaped because older JavaScript engines end a string literal at them. In the
// last row the leading quote stays part of the text, so what follows it is not run as code.
TEST(CardPayScript, StringsAreQuotedSoEveryValueReachesThePageUnchanged) {
  // The value with a zero byte is built with its length, 9, because a plain literal would end at
  // that byte and the rest would never be tested.
  const struct {
    std::string value, script;
  } cases[] = {
      {"plain", "'plain'"},
      {"it's", R"('it\'s')"},
      {R"(back\slash)", R"('back\\slash')"},
      {"two\nlines\r", R"('two\nlines\r')"},
      {std::string("nul\0bell\a", 9), R"('nul\x00bell\x07')"},
      {"\u2028\u2029", R"('\u2028\u2029')"},
      {"Монгол \"дүн\"", "'Монгол \"дүн\"'"},
      {R"(');alert(1);//)", R"('\');alert(1);//')"},
  };
  for (const auto& c : cases) EXPECT_EQ(money::CardPayment::ScriptString(c.value), c.script) << c.value;
}

}  // namespace
