// The browser store's text form of saved values: what is read back from localStorage, which
// anyone can edit, must either be exactly what we wrote or be refused.
#include "engine/platform/web/StoredValue.h"

#include <gtest/gtest.h>

#include <climits>

using tw::KvStore;
using tw::web::parseStored;

TEST(WebStoredValue, ReadsWhatItWroteAndRefusesTheRest) {
    struct Case {
        const char* text;
        bool ok;
        KvStore::Value::Kind kind;
        long long integer;
        const char* str;
    };
    const Case cases[] = {
        {"i:42", true, KvStore::Value::Kind::Integer, 42, ""},
        {"i:-7", true, KvStore::Value::Kind::Integer, -7, ""},
        {"t:", true, KvStore::Value::Kind::Text, 0, ""},
        {"t:i:5", true, KvStore::Value::Kind::Text, 0, "i:5"}, // text that looks like a number
        {"i:", false, KvStore::Value::Kind::Other, 0, ""},
        {"i:12abc", false, KvStore::Value::Kind::Other, 0, ""},
        {"i:99999999999999999999", false, KvStore::Value::Kind::Other, 0, ""}, // out of range
        {"42", false, KvStore::Value::Kind::Other, 0, ""},                     // no type
        {"x:1", false, KvStore::Value::Kind::Other, 0, ""},
        {"", false, KvStore::Value::Kind::Other, 0, ""},
    };
    for (const Case& c : cases) {
        bool ok = !c.ok;
        KvStore::Value v = parseStored(c.text, ok);
        EXPECT_EQ(ok, c.ok) << c.text;
        EXPECT_EQ(v.kind, c.kind) << c.text;
        if (c.kind == KvStore::Value::Kind::Integer) {
            EXPECT_EQ(v.integer, c.integer) << c.text;
        }
        if (c.kind == KvStore::Value::Kind::Text) {
            EXPECT_EQ(v.text, c.str) << c.text;
        }
    }
}

TEST(WebStoredValue, ExtremesAndAnyTextRoundTrip) {
    for (long long n : {LLONG_MIN, -1LL, 0LL, LLONG_MAX}) {
        bool ok = false;
        KvStore::Value v = parseStored(tw::web::storedInteger(n), ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(v.kind, KvStore::Value::Kind::Integer);
        EXPECT_EQ(v.integer, n);
    }
    for (const char* s :
         {"", "plain", "line\nbreak", "t:nested", "\xc3\xa9t\xc3\xa9 \xe2\x98\x85"}) {
        bool ok = false;
        KvStore::Value v = parseStored(tw::web::storedText(s), ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(v.kind, KvStore::Value::Kind::Text);
        EXPECT_EQ(v.text, s);
    }
}

TEST(WebJournal, AnyKeysAndTextsRoundTrip) {
    tw::web::Journal j;
    j.cleared = true;
    j.changes = {{"user_data_rubies", "i:23"},
                 {"tab\there", "t:line\nbreak \\ back\\slash"},
                 {"gone", std::nullopt},
                 {"", "t:"}};
    tw::web::Journal back;
    ASSERT_TRUE(tw::web::parseJournal(tw::web::writeJournal(j), back));
    EXPECT_TRUE(back.cleared);
    EXPECT_EQ(back.changes, j.changes);
}

TEST(WebJournal, RefusesAnythingButAWholeJournal) {
    tw::web::Journal j;
    j.changes = {{"a", "i:1"}, {"b", "t:two"}};
    const std::string whole = tw::web::writeJournal(j);
    const std::string cases[] = {
        "",
        whole.substr(0, whole.size() - 1),         // cut short
        whole.substr(0, whole.size() - 4),         // no end line
        "tilewend journal 2\nend\n",               // another version
        "tilewend journal 1\nx\ta\nend\n",         // unknown change
        "tilewend journal 1\ns\ta\nend\n",         // a set without its value
        "tilewend journal 1\nr\ta\tb\nend\n",      // a removal with a value
        "tilewend journal 1\ns\ta\ti:\\q\nend\n",  // an escape we never write
        "tilewend journal 1\ns\ta\ti:1\nc\nend\n", // clearing after changes
        "tilewend journal 1\ns\ta\ti:1end\n",      // the end line run into a change
    };
    for (const std::string& text : cases) {
        tw::web::Journal out;
        out.cleared = true;
        EXPECT_FALSE(tw::web::parseJournal(text, out)) << text;
        EXPECT_TRUE(out.cleared && out.changes.empty()) << "left untouched: " << text;
    }
    tw::web::Journal out;
    EXPECT_TRUE(tw::web::parseJournal(whole, out));
    EXPECT_EQ(out.changes, j.changes);
}
