#include "core/TagParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/TagNode.h"
#include "tests/core/TagParserReference.h"

namespace WebSockClient {
namespace {

using reference::Dump;

struct ParseCase {
  const char* text;
  const char* tree;  // Dump of the root
};

// The parse of well-formed, quirky and malformed texts, as the format defines it.
const ParseCase kParseCases[] = {
    {"", R"(root="")"},
    {"<a>12</a>", R"(root=""[a="12"])"},
    {"<a></a>", R"(root=""[a=""])"},
    {"<a>x<b>1</b>y</a>", R"(root=""[a="xy"[b="1"]])"},
    {"x<a>1</a>y", R"(root="xy"[a="1"])"},
    {"<x>1</x><x>2</x>", R"(root=""[x="1", x="2"])"},
    // The first closing tag of the name ends the element, so same-name nesting does not nest.
    {"<a><a>1</a></a>", R"(root="</a>"[a="<a>1"])"},
    // A missing closing tag stops the parse; the rest stays as text.
    {"<a>1</a><b>2<c>3</c>", R"(root="<b>2<c>3</c>"[a="1"])"},
    {"<a>1</b>", R"(root="<a>1</b>")"},
    {"<a>1</a", R"(root="<a>1</a")"},
    {"<a><b>1</a></b>", R"(root="</b>"[a="<b>1"])"},
    {"<a>x</a>y<b>z", R"(root="y<b>z"[a="x"])"},
    // Stray brackets.
    {"a<b", R"(root="a<b")"},
    {"a>b<c>1</c>", R"(root="a>b"[c="1"])"},
    {"<<a>1</a>", R"(root="<<a>1</a>")"},
    {"<a>1</a>tail<", R"(root="tail<"[a="1"])"},
    {"<a>1>2</a>", R"(root=""[a="1>2"])"},
    // Names are taken as written: empty, with blanks, with '<' or '/'.
    {"<>v</>", R"(root=""[="v"])"},
    {"<a b>v</a b>", R"(root=""[a b="v"])"},
    {"<A>v</a>", R"(root="<A>v</a>")"},
    {"<//a>v<///a>", R"(root=""[//a="v"])"},
    // TAB, CR and LF vanish everywhere before parsing, names included.
    {"<m>two\r\nwords</m>", R"(root=""[m="twowords"])"},
    {"<a\tb>1</ab>\n", R"(root=""[ab="1"])"},
    {"\t<a>\r</a>\n", R"(root=""[a=""])"},
    // Protocol shape.
    {"<protocol>login</protocol><result>success</result><useridx>12</useridx>",
     R"(root=""[protocol="login", result="success", useridx="12"])"},
};

TEST(TagParser, ParsesEveryCaseAsTheFormatDefines) {
  for (const auto& c : kParseCases) {
    const auto root = TagParser::Parser(c.text);
    EXPECT_EQ(Dump(*root), c.tree) << "text: " << c.text;
  }
}

TEST(TagParser, InnerParseKeepsLeftOverTextAndLineCharacters) {
  std::string left = "stale";
  const auto nodes = TagParser::Parser("a<b>\t1</b>c<d", left);
  EXPECT_EQ(left, "ac<d");
  EXPECT_EQ(nodes->Value, "ac<d");
  ASSERT_EQ(nodes->Children().size(), 1u);
  EXPECT_EQ(nodes->Children().front()->Name, "b");
  EXPECT_EQ(nodes->Children().front()->Value, "\t1");

  // The text may be the output parameter itself.
  std::string text = "<x>1</x>rest";
  const auto again = TagParser::Parser(text, text);
  EXPECT_EQ(text, "rest");
  ASSERT_EQ(again->Children().size(), 1u);
  EXPECT_EQ(again->Children().front()->Value, "1");
}

// "<n1><n2>...<nD>x</nD>...</n2></n1>": distinct names, so every level really nests.
std::string NestedText(int depth) {
  std::string text;
  for (int d = 1; d <= depth; ++d) text += "<n" + std::to_string(d) + ">";
  text += "x";
  for (int d = depth; d >= 1; --d) text += "</n" + std::to_string(d) + ">";
  return text;
}

TEST(TagParser, StopsNestingAtTheDepthLimit) {
  const auto root = TagParser::Parser(NestedText(70));
  const TagNode* node = root.get();
  for (int depth = 1; depth < TagParser::MaxDepth; ++depth) {
    ASSERT_EQ(node->Children().size(), 1u) << depth;
    node = node->Children().front();
    ASSERT_EQ(node->Name, "n" + std::to_string(depth));
    ASSERT_EQ(node->Value, "");
  }
  const TagNode& last = *node->Children().front();
  EXPECT_EQ(last.Name, "n64");
  EXPECT_TRUE(last.Children().empty());
  // Its whole content, tags and all, is its value.
  const std::string full = NestedText(70);
  const std::string open = "<n64>";
  const size_t from = full.find(open) + open.size();
  EXPECT_EQ(last.Value, full.substr(from, full.find("</n64>") - from));

  // Just under the limit everything is parsed.
  const auto shallow = TagParser::Parser(NestedText(64));
  node = shallow.get();
  while (!node->Children().empty()) node = node->Children().front();
  EXPECT_EQ(node->Name, "n64");
  EXPECT_EQ(node->Value, "x");
}

TEST(TagParser, SurvivesHostileNesting) {
  // Far deeper than any stack would allow for a recursive parse without the limit.
  const auto root = TagParser::Parser(NestedText(100000));
  ASSERT_EQ(root->Children().size(), 1u);
  // Thousands of unmatched opening tags.
  std::string opens;
  for (int n = 0; n < 100000; ++n) opens += "<a>";
  EXPECT_EQ(TagParser::Parser(opens)->Value, opens);
}

TEST(TagParser, ParsesMoreElementsThanTheFirstBlockHolds) {
  // Past a few thousand elements the tree grows block by block while the parse goes on.
  std::string text;
  for (int n = 0; n < 20000; ++n) {
    text += "<e" + std::to_string(n) + ">" + std::to_string(n * 7) + "<i>x</i></e" + std::to_string(n) + ">";
  }
  const auto root = TagParser::Parser(text);
  ASSERT_EQ(root->Children().size(), 20000u);
  int n = 0;
  for (const TagNode* child : root->Children()) {
    ASSERT_EQ(child->Name, "e" + std::to_string(n));
    ASSERT_EQ(child->Value, std::to_string(n * 7));
    ASSERT_EQ(child->GetNodeValue("i"), "x");
    ++n;
  }
  EXPECT_EQ(root->GetString(), text);
}

TEST(TagParser, NodesOutliveTheTreeTheyCameFrom) {
  // Any parsed node may be kept alone and dropped last, on any thread: it keeps the whole tree
  // (the sanitizer build checks the memory side of this).
  auto root = TagParser::Parser("<protocol>gamedata</protocol><gamedata><seat0><nick>Bat</nick>"
                                "<money>1500</money></seat0></gamedata>");
  auto seat = root->GetNode("gamedata")->GetNode("seat0");
  auto protocol = root->GetNode("protocol");
  root.reset();
  EXPECT_EQ(seat->GetNodeValue("nick"), "Bat");
  EXPECT_EQ(protocol->Value, "gamedata");
  std::thread([moved = std::move(seat)]() mutable { moved.reset(); }).join();
  EXPECT_EQ(protocol->Value, "gamedata");
  protocol.reset();

  // So may a node added to a lone one, which owns the tree.
  auto request = std::make_shared<TagNode>();
  auto money = request->AddChild("money", "500");
  request->AddChild("more", std::string(1000, 'x'));  // the tree grows past its first block
  request.reset();
  EXPECT_EQ(money->Value, "500");

  // A parse that makes no node at all.
  std::string left;
  EXPECT_TRUE(TagParser::Parser("no tags", left)->Children().empty());
  EXPECT_EQ(left, "no tags");
}

TEST(TagParser, SerialisesValueBeforeChildrenWithoutSeparators) {
  TagNode list("ignored", "ignored");
  EXPECT_EQ(TagParser::GetString(list), "");
  auto n = list.AddChild("n", "v");
  n->AddChild("c", "1");
  list.AddChild("e", "");
  EXPECT_EQ(TagParser::GetString(list), "<n>v<c>1</c></n><e></e>");
}

TEST(TagNode, BuildsARequestInCallOrder) {
  TagNode request;
  EXPECT_EQ(request.GetString(), "");
  request.Name = "ignored";
  request.Value = "ignored too";
  request.AddChild("protocol", "betting");
  const auto type = request.AddChild("type", "bet");
  request.AddChild("money", "500");
  EXPECT_EQ(type->Name, "type");
  EXPECT_TRUE(type->Children().empty());
  EXPECT_EQ(request.GetString(), "<protocol>betting</protocol><type>bet</type><money>500</money>");
}

TEST(TagNode, LooksUpFirstDirectChildByExactName) {
  const auto root = TagParser::Parser("<x>1</x><x>2</x><y><z>3</z></y><e></e>");
  EXPECT_EQ(root->GetNode("x")->Value, "1");
  EXPECT_EQ(root->GetNodeValue("x"), "1");
  EXPECT_EQ(root->GetNodeValue("e"), "");  // present but empty
  EXPECT_EQ(root->GetNode("z"), nullptr);  // grandchild
  EXPECT_EQ(root->GetNode("X"), nullptr);
  EXPECT_EQ(root->GetNodeValue("X"), std::nullopt);
  EXPECT_EQ(root->GetNode("x")->GetNode("x"), nullptr);  // leaf
  EXPECT_EQ(TagNode().GetNode("x"), nullptr);             // no child list at all
}

// Texts mixing real tags, same-name nesting, missing closes, stray brackets, empty names and
// line characters: the ground where a faster parser could drift from the defined one.
std::string RandomText(std::mt19937& rng) {
  static const char* const kTokens[] = {
      "<a>", "</a>", "<b>", "</b>", "<a><a>", "</a></a>", "<>", "</>", "<", ">", "</", "/",
      "a",   "b",    "xy",  " ",    "\t",     "\r",       "\n", "<a", "a>", "<//a>", "<a\tb>",
      "</ab>", "<seat0>", "</seat0>"};
  std::uniform_int_distribution<size_t> pick(0, std::size(kTokens) - 1);
  std::uniform_int_distribution<int> length(0, 40);
  std::string text;
  for (int n = length(rng); n > 0; --n) text += kTokens[pick(rng)];
  return text;
}

// Deep, mostly well-formed nesting around the depth limit, damaged here and there.
std::string RandomDeepText(std::mt19937& rng) {
  static const char* const kNames[] = {"a", "b", "c", "", "d e"};
  std::uniform_int_distribution<size_t> pickName(0, std::size(kNames) - 1);
  std::uniform_int_distribution<int> depthOf(55, 75);
  std::uniform_int_distribution<int> damage(0, 30);
  const int depth = depthOf(rng);
  std::vector<std::string> names;
  std::string text;
  for (int d = 0; d < depth; ++d) {
    names.push_back(kNames[pickName(rng)] + std::to_string(d % 7));
    text += "<" + names.back() + ">";
    if (damage(rng) == 0) text += "<";
    if (damage(rng) == 1) text += "v";
  }
  for (int d = depth - 1; d >= 0; --d) {
    if (damage(rng) != 2) text += "</" + names[d] + ">";
    if (damage(rng) == 3) text += "\n";
  }
  return text;
}

void ExpectSameAsReference(const std::string& text) {
  const auto fast = TagParser::Parser(text);
  const auto slow = reference::Parser(text);
  ASSERT_TRUE(reference::SameTree(*fast, *slow))
      << "text: " << text << "\nfast: " << Dump(*fast) << "\nreference: " << Dump(*slow);

  std::string fastLeft, slowLeft;
  const auto fastInner = TagParser::Parser(text, fastLeft);
  const auto slowInner = reference::Parser(text, slowLeft);
  ASSERT_EQ(fastLeft, slowLeft) << "text: " << text;
  ASSERT_TRUE(reference::SameChildren(*fastInner, *slowInner)) << "text: " << text;

  // Parsing only rearranges text: every element serialises to as many bytes as it was read
  // from, so nothing is lost or invented.
  const size_t lineChars = std::count_if(text.begin(), text.end(), [](char c) {
    return c == '\t' || c == '\r' || c == '\n';
  });
  ASSERT_EQ(fast->GetString().size() + fast->Value.size(), text.size() - lineChars) << text;
}

TEST(TagParser, AgreesWithTheDefinedAlgorithm) {
  for (const auto& c : kParseCases) ExpectSameAsReference(c.text);
  ExpectSameAsReference(NestedText(63));
  ExpectSameAsReference(NestedText(64));
  ExpectSameAsReference(NestedText(65));
  ExpectSameAsReference(NestedText(200));

  std::mt19937 rng(20240611);
  for (int n = 0; n < 20000; ++n) ExpectSameAsReference(RandomText(rng));
  for (int n = 0; n < 300; ++n) ExpectSameAsReference(RandomDeepText(rng));
}

// A random tree that the format can carry: no '<', '>', TAB, CR or LF in names or values,
// and no element with a descendant of its own name. A descendant named "/" + an ancestor's
// name breaks too (its opening tag reads as the ancestor's closing tag), so that is left out.
void AddRandomChildren(TagNode& parent, std::vector<std::string>& ancestors, int depth,
                       std::mt19937& rng) {
  static const char* const kNames[] = {"protocol", "result", "a", "b", "", "x y", "/", "a/b",
                                       "seat0", "Нэр"};
  static const char* const kValues[] = {"", "1", "-500", "t", "S10/HA", "a b", "\"&amp;\"",
                                        "Тоглогч", "/", "x/y/z"};
  std::uniform_int_distribution<size_t> pickName(0, std::size(kNames) - 1);
  std::uniform_int_distribution<size_t> pickValue(0, std::size(kValues) - 1);
  std::uniform_int_distribution<int> count(0, depth < 4 ? 3 : 0);
  for (int n = count(rng); n > 0; --n) {
    const std::string name = kNames[pickName(rng)];
    const bool clashes = std::any_of(ancestors.begin(), ancestors.end(), [&](const auto& a) {
      return a == name || "/" + a == name;
    });
    if (clashes) continue;
    auto child = parent.AddChild(name, kValues[pickValue(rng)]);
    ancestors.push_back(name);
    AddRandomChildren(*child, ancestors, depth + 1, rng);
    ancestors.pop_back();
  }
}

TEST(TagParser, RoundTripsTreesItCanCarry) {
  std::mt19937 rng(7);
  for (int n = 0; n < 2000; ++n) {
    TagNode tree;
    std::vector<std::string> ancestors;
    AddRandomChildren(tree, ancestors, 0, rng);
    const std::string text = tree.GetString();
    const auto back = TagParser::Parser(text);
    EXPECT_EQ(back->Value, "");
    ASSERT_TRUE(reference::SameChildren(*back, tree))
        << "text: " << text << "\nparsed: " << Dump(*back);
    EXPECT_EQ(back->GetString(), text);
  }
}

}  // namespace
}  // namespace WebSockClient
