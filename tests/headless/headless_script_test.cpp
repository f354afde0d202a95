/*
 * Checks the headless automation script from its text to its effects: parsing of lines and whole
 * scripts, the JSON comparison behind expect, node lookup by path, the state dump and key names.
 * Most tests run a table of cases through one function and stream the input into the failure
 * message, so that the failing row can be told. The tests that build scene nodes clear the
 * autorelease pool at their end, and the dump test also sets and resets the process-wide log sink
 * and state providers. The last test ties the parser to the README, so a new command needs a row
 * there too.
 */
#include "apps/headless/NodePath.h"
#include "apps/headless/Runner.h"
#include "apps/headless/script/Script.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/StateProviders.h"
#include "engine/events/Keyboard.h"
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <utility>

namespace {

using script::LineResult;
using script::Op;

// The fixed line number 7 lets a test check that the parser copies it into the command.
LineResult parse(const std::string& line) {
    return script::parseLine(line, 7);
}

TEST(ScriptParser, ReadsEveryCommandWithItsArguments) {
    struct Case {
        const char* line;
        Op op;
        // A drag fills both pairs. For drag-node the start comes from the node, so x1 and y1 stay
        // 0 and the offset goes into x2 and y2: "board -150 0 8" gives x2 = -150, y2 = 0.
        double x1, y1, x2, y2;
        int steps;
        // Holds the command's first text argument, be it a node path, file name, host call, store
        // key or JSON pointer. What follows it goes into value; a key name goes into value as
        // well, with path left empty.
        const char* path;
        const char* value;
    } cases[] = {
        {"down 10 20.5", Op::Down, 10, 20.5, 0, 0, 0, "", ""},
        {"  move\t-3 4e2", Op::Move, -3, 400, 0, 0, 0, "", ""},
        {"up 0 0", Op::Up, 0, 0, 0, 0, 0, "", ""},
        {"tap 360 640", Op::Tap, 360, 640, 0, 0, 0, "", ""},
        {"drag 1 2 3 4", Op::Drag, 1, 2, 3, 4, script::kDefaultDragSteps, "", ""},
        {"drag 1 2 3 4 25", Op::Drag, 1, 2, 3, 4, 25, "", ""},
        {"tap-node GameLayer/footer/btn_undo", Op::TapNode, 0, 0, 0, 0, 0,
         "GameLayer/footer/btn_undo", ""},
        {"drag-node board -150 0 8", Op::DragNode, 0, 0, -150, 0, 8, "board", ""},
        {"screenshot out/home.png", Op::Screenshot, 0, 0, 0, 0, 0, "out/home.png", ""},
        {"state", Op::State, 0, 0, 0, 0, 0, "", ""},
        {"state dump.json", Op::State, 0, 0, 0, 0, 0, "dump.json", ""},
        {"host closeVideo", Op::Host, 0, 0, 0, 0, 0, "closeVideo", ""},
        {"host paypResult 1", Op::Host, 0, 0, 0, 0, 0, "paypResult", "1"},
        {"store get user_data_rubies", Op::StoreGet, 0, 0, 0, 0, 0, "user_data_rubies", ""},
        {"store set name two words ", Op::StoreSet, 0, 0, 0, 0, 0, "name", "two words"},
        {"store clear\r", Op::StoreClear, 0, 0, 0, 0, 0, "", ""},
        {"expect /nodes/a~1b/text \"LEVEL 5\"", Op::Expect, 0, 0, 0, 0, 0, "/nodes/a~1b/text",
         "\"LEVEL 5\""},
        {"key left", Op::Key, 0, 0, 0, 0, 0, "", "left"},
        {"key Shift+Ctrl+Z", Op::Key, 0, 0, 0, 0, 0, "", "Shift+Ctrl+Z"},
    };
    // The rows also fix how blanks are treated: leading spaces and tabs are skipped, a trailing
    // space or '\r' is dropped, and the space inside "two words" is kept.
    for (const Case& c : cases) {
        LineResult r = parse(c.line);
        ASSERT_EQ(r.kind, LineResult::Kind::Command) << c.line << ": " << r.error;
        const script::Command& cmd = r.command;
        EXPECT_EQ(cmd.op, c.op) << c.line;
        EXPECT_EQ(cmd.line, 7);
        EXPECT_DOUBLE_EQ(cmd.x1, c.x1) << c.line;
        EXPECT_DOUBLE_EQ(cmd.y1, c.y1) << c.line;
        EXPECT_DOUBLE_EQ(cmd.x2, c.x2) << c.line;
        EXPECT_DOUBLE_EQ(cmd.y2, c.y2) << c.line;
        // The 0 in the other rows is a filler, so steps is compared for the two drag commands
        // alone.
        if (c.op == Op::Drag || c.op == Op::DragNode) {
            EXPECT_EQ(cmd.steps, c.steps) << c.line;
        }
        EXPECT_EQ(cmd.path, c.path) << c.line;
        EXPECT_EQ(cmd.value, c.value) << c.line;
    }
    // These two fill seconds, for which the table has no column. The clock value needs a double: a
    // float could not hold its half second.
    EXPECT_DOUBLE_EQ(parse("advance 0.25").command.seconds, 0.25);
    EXPECT_DOUBLE_EQ(parse("clock 1767225600.5").command.seconds, 1767225600.5);
}

TEST(ScriptParser, RefusesBadLinesWithAReason) {
    struct Case {
        const char* line;
        // Matched as a part of the message, so a row may give just the beginning that tells this
        // error from others.
        const char* error;
    } cases[] = {
        {"tapp 1 2", "unknown command 'tapp'"},
        {"tap 1", "usage: tap X Y"},
        {"tap 1 2 3", "usage: tap X Y"},
        {"tap one 2", "X: not a number: 'one'"},
        {"tap 1 nan", "Y: not a number"},
        {"tap 1 inf", "Y: not a number"},
        {"tap 0x10 2", "X: not a number"},
        {"tap 1e9 2", "X: out of range"},
        {"drag 1 2 3 4 0", "STEPS: expected a whole number"},
        {"drag 1 2 3 4 2.5", "STEPS: expected a whole number"},
        {"drag 1 2 3 4 99999999999", "STEPS: expected a whole number"},
        {"tap-node", "usage: tap-node PATH"},
        {"tap-node /a/b", "PATH: expected names joined by '/'"},
        {"tap-node a//b", "PATH: expected names joined by '/'"},
        {"drag-node a 1", "usage: drag-node PATH DX DY [STEPS]"},
        {"advance -1", "SECONDS: expected a number"},
        {"advance 100000", "SECONDS: expected a number"},
        {"screenshot shot.jpg", "FILE: expected a name ending in .png"},
        {"state a b", "usage: state [FILE]"},
        {"host", "usage: host CALL [ARG]"},
        {"clock yesterday", "SECONDS: expected wall-clock seconds"},
        {"store", "usage: store get KEY"},
        {"store put a b", "unknown store command 'put'"},
        {"store set key", "usage: store set KEY VALUE"},
        {"store clear now", "usage: store clear"},
        {"expect /a", "usage: expect JSON-POINTER VALUE"},
        {"expect a 1", "JSON-POINTER: expected a pointer"},
        {"expect /a~2 1", "JSON-POINTER: expected a pointer"},
        {"tap 1\x01 2", "control character"},
        {"key", "usage: key NAME"},
        {"key left right", "usage: key NAME"},
        {"key f5", "NAME: expected [ctrl+][shift+]"},
        {"key alt+left", "NAME: expected [ctrl+][shift+]"},
        {"key ctrl+", "NAME: expected [ctrl+][shift+]"},
    };
    // Several rows are texts that the C library's strtod would take, such as "nan", "inf" and
    // "0x10"; the parser must refuse them. "1e9" does read as a number and fails on its range
    // instead.
    for (const Case& c : cases) {
        LineResult r = parse(c.line);
        ASSERT_EQ(r.kind, LineResult::Kind::Error) << c.line;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.line << " -> " << r.error;
    }
    // One byte over the longest line allowed.
    EXPECT_EQ(parse(std::string(script::kMaxLineLength + 1, 'a')).kind, LineResult::Kind::Error);
}

TEST(ScriptParser, ScriptsSkipCommentsAndBlankLinesAndStopAtTheFirstBadLine) {
    script::ScriptResult ok =
        script::parseScript("# a comment\n\n  \ntap 1 2\r\n   # indented\nadvance 1");
    ASSERT_TRUE(ok.ok()) << ok.error;
    ASSERT_EQ(ok.commands.size(), 2u);
    EXPECT_EQ(ok.commands[0].line, 4);
    EXPECT_EQ(ok.commands[1].line, 6);

    script::ScriptResult bad = script::parseScript("tap 1 2\n# fine\nadvance x\ntap 3 4\n");
    EXPECT_FALSE(bad.ok());
    EXPECT_EQ(bad.errorLine, 3);
    EXPECT_TRUE(bad.commands.empty());
}

// Random bytes: every line is answered as empty, a command or an error with a message.
TEST(ScriptParser, ArbitraryBytesNeverBreakIt) {
    // The fixed seed gives the same lines on each run, so a failure can be repeated.
    std::mt19937 rng(12345);
    // Letters and signs from real commands make some lines get past the first word; \x01 is a
    // control character and \xff a byte that valid UTF-8 never has.
    const std::string alphabet = "tapdrgmovexcl-/ 0123456789.e+#~\"[]{}\t\r\x01\xff";
    for (int i = 0; i < 5000; ++i) {
        std::string line;
        // Lengths run from 0 to 39, so empty lines occur too.
        int n = int(rng() % 40);
        for (int k = 0; k < n; ++k)
            line += alphabet[rng() % alphabet.size()];
        LineResult r = script::parseLine(line, i);
        if (r.kind == LineResult::Kind::Error) {
            EXPECT_FALSE(r.error.empty()) << line;
        }
    }
}

TEST(ExpectMatching, NumbersHaveATolerancePositionsNeed) {
    rapidjson::Document a, e;
    // The actual value comes first and the expected one second. Their members stand in different
    // orders, which must not matter, and 360.0004 against 360 is within the tolerance, while the
    // 0.01 further down is not.
    a.Parse("{\"p\": [360.0004, 640], \"t\": \"taps: 1\", \"b\": true}");
    e.Parse("{\"t\": \"taps: 1\", \"b\": true, \"p\": [360, 640]}");
    EXPECT_TRUE(headless::jsonMatches(a, e));
    e.Parse("{\"t\": \"taps: 1\", \"b\": true, \"p\": [360.01, 640]}");
    EXPECT_FALSE(headless::jsonMatches(a, e));
    e.Parse("{\"t\": \"taps: 1\", \"b\": 1, \"p\": [360, 640]}");
    EXPECT_FALSE(headless::jsonMatches(a, e)) << "true is not 1";
    // The actual value has "p" and the expected one does not: objects must agree in their members,
    // so an expectation cannot name just some of them.
    e.Parse("{\"t\": \"taps: 1\", \"b\": true}");
    EXPECT_FALSE(headless::jsonMatches(a, e)) << "a missing member";
}

TEST(NodePaths, FirstMatchDepthFirstWithTheRestByChildName) {
    tw::Node* root = tw::Node::create();
    auto add = [](tw::Node* parent, const char* name) {
        tw::Node* n = tw::Node::create();
        n->setName(name);
        parent->addChild(n);
        return n;
    };
    tw::Node* screenA = add(root, "GameLayer");
    add(screenA, "header");
    // An unnamed node between root and the second GameLayer. The search has to go down through it,
    // and paths do not mention it.
    tw::Node* wrapper = add(root, "");
    tw::Node* screenB = add(wrapper, "GameLayer");
    tw::Node* footer = add(screenB, "footer");
    tw::Node* undo = add(footer, "btn_undo");
    EXPECT_EQ(headless::findNodeByPath(root, "GameLayer/footer/btn_undo"), undo)
        << "the first GameLayer has no footer, the search goes on";
    EXPECT_EQ(headless::findNodeByPath(root, "footer/btn_undo"), undo);
    EXPECT_EQ(headless::findNodeByPath(root, "btn_undo"), undo);
    // Both screens match this path; screenA comes first in depth-first order.
    EXPECT_EQ(headless::findNodeByPath(root, "GameLayer"), screenA);
    EXPECT_EQ(headless::findNodeByPath(root, "GameLayer/nothing"), nullptr);
    // An empty path finds nothing, not even the wrapper whose name is empty.
    EXPECT_EQ(headless::findNodeByPath(root, ""), nullptr);
    undo->setContentSize(tw::Size(40, 20));
    undo->setPosition(100, 50);
    footer->setPosition(10, 10);
    // The button's own centre is (100 + 40/2, 50 + 20/2) = (120, 60); the footer's position adds
    // (10, 10). The nodes above it were not moved.
    EXPECT_EQ(headless::nodeCentre(undo), tw::Vec2(130, 70));
    // The test holds plain pointers, so this has to come after the last use of a node.
    tw::AutoreleasePool::getInstance()->clear();
}

} // namespace

namespace {

TEST(StateDump, NamePathsRepeatsAndWhatTheAppAdds) {
    tw::Node* root = tw::Node::create();
    root->setName("Root");
    // Two equal branches, so that their paths collide. They differ in position, x = 0 and x = 10,
    // and in the label's visibility, which tells below which one a path leads to.
    for (int i = 0; i < 2; ++i) {
        tw::Node* item = tw::Node::create();
        item->setName("item");
        item->setPosition(10.0f * i, 5);
        tw::Node* wrapper = tw::Node::create(); // unnamed: left out of paths
        tw::Node* label = tw::Node::create();
        label->setName("label");
        label->setVisible(i == 0);
        wrapper->addChild(label);
        item->addChild(wrapper);
        root->addChild(item);
    }
    tw::setStateProvider("good", [] { return std::string("{\"rubies\": 23}"); });
    // Not valid JSON: the dump must put null in its place and still carry the rest.
    tw::setStateProvider("broken", [] { return std::string("{rubies"); });
    // Discards what is logged while the dump is built, to keep it out of the test output.
    tw::setLogSink([](const std::string&) {});

    rapidjson::Document doc;
    // 90 frames come out as a time of 1.5, that is 60 frames to the second; 100.5 is passed on as
    // the clock.
    headless::buildState(doc, root, headless::RunClock{90, 100.5});
    // Sink and providers are reset before the first ASSERT, since a failing one returns at once
    // and would leave them set for later tests.
    tw::setLogSink(nullptr);
    tw::setStateProvider("good", nullptr);
    tw::setStateProvider("broken", nullptr);

    const rapidjson::Value& nodes = doc["nodes"];
    ASSERT_TRUE(nodes.HasMember("Root/item/label"));
    ASSERT_TRUE(nodes.HasMember("Root/item#2"));
    // The number goes at the end of the whole path, not on the repeated parent: the second label
    // is "Root/item/label#2", not "Root/item#2/label".
    ASSERT_TRUE(nodes.HasMember("Root/item/label#2"));
    EXPECT_TRUE(nodes["Root/item/label"]["shown"].GetBool());
    EXPECT_FALSE(nodes["Root/item/label#2"]["visible"].GetBool());
    EXPECT_EQ(nodes["Root/item#2"]["position"][0].GetDouble(), 10);
    // The scene tree keeps unnamed nodes, unlike the paths: this is the wrapper inside the second
    // item.
    EXPECT_STREQ(doc["scene"]["children"][1]["children"][0]["type"].GetString(), "Node");
    EXPECT_EQ(doc["app"]["good"]["rubies"].GetInt(), 23);
    EXPECT_TRUE(doc["app"]["broken"].IsNull());
    EXPECT_DOUBLE_EQ(doc["time"].GetDouble(), 1.5);
    EXPECT_DOUBLE_EQ(doc["clock"].GetDouble(), 100.5);
    tw::AutoreleasePool::getInstance()->clear();
}

} // namespace

TEST(KeyNames, ModifiersThenOneKey) {
    struct Case {
        const char* name;
        bool ok;
        // The two flags are ctrl, then shift. Modifiers may come in either order but must stand
        // before the key, and letter case does not matter.
        tw::KeyPress press;
    } cases[] = {
        {"left", true, {tw::KeyCode::Left, false, false}},
        {"ENTER", true, {tw::KeyCode::Enter, false, false}},
        {"esc", true, {tw::KeyCode::Escape, false, false}},
        {"ctrl+z", true, {tw::KeyCode::Z, true, false}},
        {"shift+ctrl+z", true, {tw::KeyCode::Z, true, true}},
        {"ctrl+shift+z", true, {tw::KeyCode::Z, true, true}},
        {"shift+tab", true, {tw::KeyCode::Tab, false, true}},
        {"z+ctrl", false, {}},
        {"ctrl", false, {}},
        {"", false, {}},
        {"+left", false, {}},
    };
    for (const Case& c : cases) {
        // No accepted row expects H with both modifiers, so a result that was not written cannot
        // pass for a parsed one.
        tw::KeyPress got{tw::KeyCode::H, true, true}; // left alone on a refusal
        EXPECT_EQ(tw::parseKeyName(c.name, got), c.ok) << c.name;
        if (c.ok)
            EXPECT_EQ(got, c.press) << c.name;
        else
            EXPECT_EQ(got, (tw::KeyPress{tw::KeyCode::H, true, true})) << c.name;
    }
}

// The README's "Automation script" table documents every command the parser takes: one
// example line per command, each read as its command and named in a row of that table.
TEST(ScriptDocs, TheReadmeTableNamesEveryCommand) {
    const std::pair<const char*, Op> examples[] = {
        {"down 1 2", Op::Down},
        {"move 1 2", Op::Move},
        {"up 1 2", Op::Up},
        {"tap 1 2", Op::Tap},
        {"drag 1 2 3 4", Op::Drag},
        {"tap-node a", Op::TapNode},
        {"drag-node a 1 2", Op::DragNode},
        {"advance 1", Op::Advance},
        {"screenshot a.png", Op::Screenshot},
        {"state", Op::State},
        {"host closeVideo", Op::Host},
        {"clock 5", Op::Clock},
        {"store get k", Op::StoreGet},
        {"store set k v", Op::StoreSet},
        {"store clear", Op::StoreClear},
        {"expect /a 1", Op::Expect},
        {"resize 100 200", Op::Resize},
        {"key ctrl+z", Op::Key},
    };
    // Relies on Key being the last Op: a command added before it breaks the build until it gets an
    // example here.
    static_assert(std::size(examples) == size_t(Op::Key) + 1, "one example per command");
    std::ifstream in(std::string(TW_SOURCE_DIR) + "/README.md");
    ASSERT_TRUE(in) << "README.md not found";
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t from = text.find("## Automation script");
    ASSERT_NE(from, std::string::npos);
    // The table's rows, each starting with its commands in backquotes.
    std::string rows;
    // The section runs to the next second-level heading. If there is none, find gives npos and the
    // length is larger than what is left, so substr takes the text to its end.
    std::istringstream lines(text.substr(from, text.find("\n## ", from + 1) - from));
    // Keeps the first cell of each command row, up to the " | " after it, so that a command
    // mentioned in a description does not count as documented.
    for (std::string row; std::getline(lines, row);)
        if (row.rfind("| `", 0) == 0) rows += row.substr(0, row.find(" | ")) + "\n";
    for (const auto& [line, op] : examples) {
        SCOPED_TRACE(line);
        const script::LineResult got = script::parseLine(line, 1);
        ASSERT_EQ(got.kind, script::LineResult::Kind::Command) << got.error;
        EXPECT_EQ(got.command.op, op);
        const std::string text(line);
        // The first word stands for the command, so the three store examples all look for "store".
        const std::string word = text.substr(0, text.find(' '));
        // The space or closing backquote after the word matters: without it the row for `tap-node`
        // would also satisfy "tap".
        const bool named = rows.find("`" + word + " ") != std::string::npos ||
                           rows.find("`" + word + "`") != std::string::npos;
        EXPECT_TRUE(named) << "no README row for " << word;
    }
}
