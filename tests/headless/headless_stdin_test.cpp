// Reading the automation script from standard input: a line is held only up to the longest
// the parser takes, so an endless or huge line costs no memory; it is reported once and the
// script stops there, as at any bad line.
#include "apps/headless/Runner.h"
#include "apps/headless/script/LineReader.h"
#include "apps/headless/script/Script.h"
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <streambuf>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

TEST(BoundedLines, LinesEndsAndOverlongOnes) {
    struct Case {
        const char* text;
        std::vector<std::string> lines; // "!" prefix: read as too long, with what was kept
    };
    const Case cases[] = {
        {"", {}},
        {"\n", {""}},
        {"abc", {"abc"}},
        {"abc\ndef\n", {"abc", "def"}},
        {"abcd\nxy", {"abcd", "xy"}},
        {"abcde\nxy\n", {"!abcd", "xy"}},
        {"abcdefghijklmnop", {"!abcd"}},
        {"abcdefgh\n\nabcd\n", {"!abcd", "", "abcd"}},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        std::vector<std::string> got;
        std::string line;
        for (script::LineRead r;
             (r = script::readBoundedLine(in, line, 4)) != script::LineRead::End;)
            got.push_back((r == script::LineRead::TooLong ? "!" : "") + line);
        EXPECT_EQ(got, c.lines) << c.text;
    }
}

// `length` bytes of one line, handed out a block at a time as a pipe would, then `tail`.
class LongLine : public std::streambuf {
  public:
    LongLine(size_t length, std::string tail) : _left(length), _tail(std::move(tail)) {}

  protected:
    int_type underflow() override {
        if (_left > 0) {
            const size_t n = std::min(_left, _block.size());
            _left -= n;
            setg(_block.data(), _block.data(), _block.data() + n);
        } else if (!_tail.empty() && !_tailGiven) {
            _tailGiven = true;
            setg(_tail.data(), _tail.data(), _tail.data() + _tail.size());
        } else {
            return traits_type::eof();
        }
        return traits_type::to_int_type(*gptr());
    }

  private:
    size_t _left;
    std::string _tail;
    bool _tailGiven = false;
    std::string _block = std::string(1 << 16, 'w');
};

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(BoundedLines, AHugeStdinLineIsReportedOnceWithoutBeingHeld) {
    tw::HeadlessHost host(64, 64);
    std::ostringstream out, err;
    headless::Runner runner(host, out, 0);
    const size_t length = size_t(512) << 20;
    LongLine source(length, "\nadvance 1\n");
    std::istream in(&source);
    const long before = peakKilobytes();
    EXPECT_EQ(runner.runStream(in, "<stdin>", err), 1);
    const long grown = peakKilobytes() - before;
    EXPECT_LT(grown, 64 * 1024) << "the line was held: peak grew " << grown << " KiB";
    EXPECT_EQ(err.str(), "<stdin>:1: line longer than " + std::to_string(script::kMaxLineLength) +
                             " characters\n");
    EXPECT_EQ(runner.frameCount(), 0u) << "the script stops at the bad line";
}

TEST(BoundedLines, TheLongestLineTheParserTakesStillRuns) {
    tw::HeadlessHost host(64, 64);
    std::ostringstream out, err;
    headless::Runner runner(host, out, 0);
    // A comment line exactly at the limit, with and without a '\r'.
    const std::string longest = "#" + std::string(script::kMaxLineLength - 1, 'c');
    std::istringstream in(longest + "\n" + longest + "\r\nadvance 0.0333\n");
    EXPECT_EQ(runner.runStream(in, "<stdin>", err), 0) << err.str();
    EXPECT_EQ(runner.frameCount(), 2u);
}

// Bytes that never end, like /dev/zero or a generator on a pipe: `pattern` over and over.
class Endless : public std::streambuf {
  public:
    explicit Endless(const std::string& pattern) {
        while (_block.size() < (1 << 16))
            _block += pattern;
    }

  protected:
    int_type underflow() override {
        setg(_block.data(), _block.data(), _block.data() + _block.size());
        return traits_type::to_int_type(*gptr());
    }

  private:
    std::string _block;
};

// A reader that stops at its first bad line never waits for the end of an endless one.
TEST(BoundedLines, AnEndlessLineStopsTheScriptAtOnce) {
    for (const std::string& pattern : {std::string("w"), std::string(1, '\0')}) {
        Endless source(pattern);
        std::istream in(&source);
        const script::ScriptResult checked = script::checkScript(in);
        EXPECT_EQ(checked.errorLine, 1);
        EXPECT_EQ(checked.error,
                  "line longer than " + std::to_string(script::kMaxLineLength) + " characters");
    }
    tw::HeadlessHost host(64, 64);
    std::ostringstream out, err;
    headless::Runner runner(host, out, 0);
    Endless source("w");
    std::istream in(&source);
    EXPECT_EQ(runner.runStream(in, "<stdin>", err), 1);
    EXPECT_EQ(err.str(), "<stdin>:1: line longer than " + std::to_string(script::kMaxLineLength) +
                             " characters\n");
}

// `lines` copies of `line`, then `last`: a script file far larger than what is held.
class ManyLines : public std::streambuf {
  public:
    ManyLines(const std::string& line, size_t lines, std::string last) : _last(std::move(last)) {
        const size_t perBlock = (size_t(1) << 16) / line.size();
        for (size_t k = 0; k < perBlock; ++k)
            _block += line;
        _blocks = lines / perBlock;
    }

  protected:
    int_type underflow() override {
        if (_blocks > 0) {
            --_blocks;
            setg(_block.data(), _block.data(), _block.data() + _block.size());
        } else if (!_lastGiven) {
            _lastGiven = true;
            setg(_last.data(), _last.data(), _last.data() + _last.size());
        } else {
            return traits_type::eof();
        }
        return traits_type::to_int_type(*gptr());
    }

  private:
    std::string _block, _last;
    size_t _blocks = 0;
    bool _lastGiven = false;
};

// A script of 4 million lines (about 300 MB) with a typo on its last one is checked whole
// without being kept: the typo's line number is found and memory hardly grows.
TEST(BoundedLines, AHugeScriptIsCheckedWithoutBeingHeld) {
    const std::string line = "# a comment line of a huge generated script, 80 bytes long......\n";
#if !defined(__SANITIZE_ADDRESS__)
    const size_t lines = size_t(4) << 20;
#else
    const size_t lines = size_t(1) << 18; // checked for its line number only, at sanitizer speed
#endif
    ManyLines source(line, lines, "advance ten\n");
    std::istream in(&source);
    const long before = peakKilobytes();
    const script::ScriptResult checked = script::checkScript(in);
    const long grown = peakKilobytes() - before;
#if !defined(__SANITIZE_ADDRESS__)
    // Under AddressSanitizer every freed line waits in its quarantine (256 MB by default), so
    // the peak tells nothing of what the reader holds; the plain build checks it.
    EXPECT_LT(grown, 64 * 1024) << "the script was held: peak grew " << grown << " KiB";
#else
    (void)grown;
#endif
    const size_t perBlock = (size_t(1) << 16) / line.size();
    EXPECT_EQ(checked.errorLine, int(lines / perBlock * perBlock) + 1);
    EXPECT_NE(checked.error.find("SECONDS"), std::string::npos) << checked.error;
    EXPECT_TRUE(checked.commands.empty());
}

} // namespace
