/*
 * Tests GetKeyValue, which reads one registry value as text, and StartSysInfo, which starts the
 * system-information program, against an in-memory registry and the fake desktop. GetKeyValue is
 * checked for how each stored type becomes text, for clearing the text on any failure and for
 * closing every key it opens. StartSysInfo is checked for trying the path value before the folder
 * value and for the message shown when no program starts. The last test runs both against
 * SystemRegistry() and expects nothing started and the message shown.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "about/SystemInfo.h"
#include "fakes/FakeDesktop.h"
#include "platform/Registry.h"

namespace brindle {
namespace {

// A registry held in memory: keys by root and path, each with its values (type and bytes).
// Counts the keys it opened and closed.
class FakeRegistry : public Registry {
  public:
    struct Value {
        std::uint32_t Type;
        std::vector<std::uint8_t> Bytes;
    };

    void Put(const std::string& path, const std::string& name, Value value) {
        keys_[path][name] = std::move(value);
    }
    // Stores text as a string value, with or without the terminating zero byte, so readers are
    // tested on both forms.
    void PutText(const std::string& path, const std::string& name, const std::string& text,
                 bool withNul) {
        std::vector<std::uint8_t> bytes(text.begin(), text.end());
        if (withNul)
            bytes.push_back(0);
        Put(path, name, {kStringValue, bytes});
    }

    // Any root but the local machine, or an unknown path, fails as a missing key. An opened key's
    // handle is its place in open_ plus one, so the first handle is 1 and QueryValue subtracts 1
    // to find it; the requested access is kept for the tests.
    long OpenKey(std::uint32_t root, const std::string& path, std::uint32_t access,
                 Key& key) override {
        Access = access;
        auto it = keys_.find(path);
        if (root != kLocalMachineKey || it == keys_.end())
            return kKeyNotFound;
        open_.push_back(&it->second);
        key = open_.size();
        ++Opened;
        return 0;
    }
    // As with a real query, length holds the buffer size on entry and the value's size on return;
    // a value larger than the buffer gives kMoreData and copies nothing, which is why 1024 bytes
    // read but 1025 fail.
    long QueryValue(Key key, const std::string& name, std::uint32_t& type, std::uint8_t* data,
                    std::uint32_t& length) override {
        const auto& values = *open_.at(key - 1);
        auto it = values.find(name);
        if (it == values.end())
            return kKeyNotFound;
        const Value& v = it->second;
        if (v.Bytes.size() > length)
            return kMoreData;
        std::copy(v.Bytes.begin(), v.Bytes.end(), data);
        length = static_cast<std::uint32_t>(v.Bytes.size());
        type = v.Type;
        return 0;
    }
    // Closing only counts, so tests find a leaked key by comparing Opened with Closed.
    long CloseKey(Key) override {
        ++Closed;
        return 0;
    }

    int Opened = 0;
    int Closed = 0;
    std::uint32_t Access = 0;

  private:
    std::map<std::string, std::map<std::string, Value>> keys_;
    // Points into keys_; std::map does not move its elements on insertion, so these stay valid
    // while the fake lives.
    std::vector<const std::map<std::string, Value>*> open_;
};

constexpr const char* kInfoKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
constexpr const char* kLocationKey = "SOFTWARE\\Microsoft\\Shared Tools Location";

TEST(GetKeyValue, ReadsTextsAndNumbersTheWayTheyAreStored) {
    struct Row {
        const char* what;
        FakeRegistry::Value value;
        std::string passedIn;
        std::string text;
    };
    const auto bytes = [](std::string s) { return std::vector<std::uint8_t>(s.begin(), s.end()); };
    std::vector<std::uint8_t> full(1024, 'x');
    // A number becomes its bytes in hex, last byte first, each without padding and with a last
    // byte of 0 left out, added to the passed-in text behind &h: {5,0,0,0} gives 0, 0, 5, so with
    // 7 passed in the result is &h7005. A string loses one trailing NUL only.
    const Row rows[] = {
        {"text with its NUL",
         {kStringValue, bytes(std::string("C:\\info.exe\0", 12))},
         "",
         "C:\\info.exe"},
        {"text without a NUL", {kStringValue, bytes("C:\\info.exe")}, "", "C:\\info.exe"},
        {"only the last NUL goes",
         {kStringValue, bytes(std::string("ab\0\0", 4))},
         "",
         std::string("ab\0", 3)},
        {"text filling the buffer", {kStringValue, full}, "", std::string(1024, 'x')},
        {"empty text", {kStringValue, {}}, "", ""},
        {"number 5 loses its last byte", {kNumberValue, {5, 0, 0, 0}}, "", "&h005"},
        {"number keeps a last byte that is not 0",
         {kNumberValue, {0x01, 0x2A, 0x00, 0xC4}},
         "",
         "&hC402A1"},
        {"number after the text passed in", {kNumberValue, {5, 0, 0, 0}}, "7", "&h7005"},
        {"other types leave the text as passed in", {3, {1, 2, 3}}, "kept", "kept"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FakeRegistry registry;
        registry.Put("Key", "Name", row.value);
        std::string value = row.passedIn;
        EXPECT_TRUE(GetKeyValue(registry, kLocalMachineKey, "Key", "Name", value));
        EXPECT_EQ(value, row.text);
        // Each read opens its key once with the same access mask and closes it again.
        EXPECT_EQ(registry.Access, 0x2003Fu);
        EXPECT_EQ(registry.Opened, 1);
        EXPECT_EQ(registry.Closed, 1);
    }
}

TEST(GetKeyValue, WhatCannotBeReadGivesNothingAndLeavesNoKeyOpen) {
    struct Row {
        const char* what;
        std::uint32_t root;
        const char* path;
        const char* name;
    };
    const Row rows[] = {
        {"no such key", kLocalMachineKey, "Missing", "Name"},
        {"another root", 0x80000001, "Key", "Name"},
        {"no such value", kLocalMachineKey, "Key", "Missing"},
        {"a value longer than the buffer", kLocalMachineKey, "Key", "Long"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FakeRegistry registry;
        registry.PutText("Key", "Name", "text", true);
        registry.Put("Key", "Long", {kStringValue, std::vector<std::uint8_t>(1025, 'x')});
        std::string value = "left over";
        EXPECT_FALSE(GetKeyValue(registry, row.root, row.path, row.name, value));
        // Every failure clears the text, even when no key could be opened.
        EXPECT_EQ(value, "");
        EXPECT_EQ(registry.Opened, registry.Closed);
    }
}

TEST(StartSysInfo, StartsTheProgramTheRegistryNamesOrSaysItIsUnavailable) {
    struct Row {
        const char* what;
        std::function<void(FakeRegistry&, test::FakeDesktop&)> setUp;
        std::vector<std::string> started;
        bool told;
    };
    // The path value is started as it is, even with the folder value present and no such file; the
    // folder value is used only when the path value is missing, and only if the folder joined with
    // the program's file name is among the desktop's files.
    const Row rows[] = {
        {"the path value is started without looking for the file",
         [](FakeRegistry& r, test::FakeDesktop&) {
             r.PutText(kInfoKey, "PATH", "C:\\Tools\\info.exe", true);
             r.PutText(kLocationKey, "MSINFO", "C:\\Other", true);
         },
         {"C:\\Tools\\info.exe"},
         false},
        {"the folder value with the program in it",
         [](FakeRegistry& r, test::FakeDesktop& d) {
             r.PutText(kLocationKey, "MSINFO", "C:\\Shared", false);
             d.Files.insert("C:\\Shared\\MSINFO32.EXE");
         },
         {"C:\\Shared\\MSINFO32.EXE"},
         false},
        {"the folder value without the program",
         [](FakeRegistry& r, test::FakeDesktop&) {
             r.PutText(kLocationKey, "MSINFO", "C:\\Shared", true);
         },
         {},
         true},
        {"the path key without its value falls back to the folder",
         [](FakeRegistry& r, test::FakeDesktop& d) {
             r.PutText(kInfoKey, "Other", "x", true);
             r.PutText(kLocationKey, "MSINFO", "D:\\S", true);
             d.Files.insert("D:\\S\\MSINFO32.EXE");
         },
         {"D:\\S\\MSINFO32.EXE"},
         false},
        {"an empty registry", [](FakeRegistry&, test::FakeDesktop&) {}, {}, true},
        {"a program that does not start",
         [](FakeRegistry& r, test::FakeDesktop& d) {
             r.PutText(kInfoKey, "PATH", "C:\\Tools\\info.exe", true);
             // A program that is named but does not start gets the same message as one never
             // found.
             d.StartWorks = false;
         },
         {"C:\\Tools\\info.exe"},
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FakeRegistry registry;
        test::FakeDesktop desktop;
        row.setUp(registry, desktop);
        StartSysInfo(registry, desktop);
        EXPECT_EQ(desktop.Started, row.started);
        EXPECT_EQ(desktop.Messages,
                  row.told
                      ? std::vector<std::string>{"System Information Is Unavailable At This Time"}
                      : std::vector<std::string>{});
        EXPECT_EQ(registry.Opened, registry.Closed);
    }
}

TEST(StartSysInfo, TheDesktopsOwnRegistryHasNothingSoTheUserIsTold) {
    test::FakeDesktop desktop;
    std::string value = "x";
    EXPECT_FALSE(GetKeyValue(SystemRegistry(), kLocalMachineKey, kInfoKey, "PATH", value));
    EXPECT_EQ(value, "");
    StartSysInfo(SystemRegistry(), desktop);
    EXPECT_TRUE(desktop.Started.empty());
    EXPECT_EQ(desktop.Messages,
              std::vector<std::string>{"System Information Is Unavailable At This Time"});
}

}  // namespace
}  // namespace brindle
