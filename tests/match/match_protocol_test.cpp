// The remote calls exist in three places that must agree: the protocol table
// in the code, the receivers the game registers on its views, and the table
// in docs/match-protocol.md that peers and reviewers read.

#include "match/match_protocol.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "match/match_wide_receivers.h"
#include "match/network_view.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "scenes/game_start.h"
#include "tests/support/engine_harness.h"

namespace {

using relay::ValueType;

// One row of the documented table. The target column is not kept, so nothing here compares it.
struct DocumentedCall {
    std::string method;
    std::vector<ValueType> args;
    RpcSender sender = RpcSender::ANYONE;
    std::string sentBy;
};

// Strips spaces only, not tabs. For "  a b " the first and last other characters are at 2 and 4,
// which gives the three characters "a b". Text of nothing but spaces becomes empty.
std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(' ');
    size_t e = s.find_last_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

std::vector<std::string> Cells(const std::string& row) {
    std::vector<std::string> cells;
    // The row must not be empty; the caller has already checked that it starts with a bar.
    std::stringstream in(row.substr(1));  // past the leading '|'
    std::string cell;
    while (std::getline(in, cell, '|')) cells.push_back(Trim(cell));
    // Spaces after the closing bar would read as one more, empty cell. An empty last column is
    // dropped the same way, so such a row comes out one cell short and fails the count of five.
    if (!cells.empty() && cells.back().empty()) cells.pop_back();
    return cells;
}

std::optional<ValueType> TypeOfWord(const std::string& word) {
    if (word == "int") return ValueType::Int;
    if (word == "float") return ValueType::Float;
    if (word == "bool") return ValueType::Bool;
    if (word == "string") return ValueType::String;
    if (word == "vector") return ValueType::Vector3;
    return std::nullopt;
}

std::optional<RpcSender> SenderOfText(std::string text) {
    // Asterisks are emphasis in the document, so "**master**" reads as "master". The text is taken
    // by value because it is edited here.
    std::erase(text, '*');
    if (text == "anyone") return RpcSender::ANYONE;
    if (text == "master") return RpcSender::MASTER;
    if (text == "master or owner") return RpcSender::MASTER_OR_OWNER;
    return std::nullopt;
}

// The rows of the remote-call table; a row that does not parse fails the test.
std::vector<DocumentedCall> ReadDocumentedCalls() {
    std::ifstream file(std::string(ASHFALLOW_SOURCE_DIR) + "/docs/match-protocol.md");
    EXPECT_TRUE(file) << "docs/match-protocol.md not found";
    std::vector<DocumentedCall> calls;
    std::string line;
    bool inTable = false;
    while (std::getline(file, line)) {
        if (!inTable) {
            // The table is found by its exact header at the start of a line, so a reworded or
            // reordered header has to be changed here too.
            inTable = line.rfind("| call | arguments | target | accepts | sent by |", 0) == 0;
            continue;
        }
        if (line.rfind("|---", 0) == 0) continue;
        // The first line that is not a row ends the table, so later tables in the document are not
        // read.
        if (line.empty() || line[0] != '|') break;
        std::vector<std::string> cells = Cells(line);
        if (cells.size() != 5) {
            // Bad rows are reported without stopping, so one run shows them all. An ASSERT could
            // not be used here, since it needs a function that returns void.
            ADD_FAILURE() << "row without five cells: " << line;
            continue;
        }
        DocumentedCall call;
        const std::string& name = cells[0];
        // The shortest name that passes is one character between two backticks.
        if (name.size() < 3 || name.front() != '`' || name.back() != '`') {
            ADD_FAILURE() << "call name not in backticks: " << line;
            continue;
        }
        call.method = name.substr(1, name.size() - 2);
        // A dash marks a call without arguments and leaves the list empty.
        if (cells[1] != "—") {
            std::stringstream args(cells[1]);
            std::string arg;
            while (std::getline(args, arg, ',')) {
                // Only the first word is the type, so "int id" gives "int". A word with no space
                // after it is taken whole.
                std::string word = Trim(arg).substr(0, Trim(arg).find(' '));
                std::optional<ValueType> type = TypeOfWord(word);
                if (!type) ADD_FAILURE() << call.method << ": unknown argument type " << word;
                // No documented word maps to Array, so it marks the unknown type while keeping the
                // later arguments in their positions.
                call.args.push_back(type.value_or(ValueType::Array));
            }
        }
        std::optional<RpcSender> sender = SenderOfText(cells[3]);
        if (!sender) ADD_FAILURE() << call.method << ": unknown accepts value " << cells[3];
        call.sender = sender.value_or(RpcSender::ANYONE);
        call.sentBy = cells[4];
        calls.push_back(std::move(call));
    }
    EXPECT_TRUE(inTable) << "the remote-call table's header was not found";
    return calls;
}

// A span has no equality operator, so it is copied into a vector that the tests can compare.
std::vector<ValueType> Types(std::span<const ValueType> args) {
    return {args.begin(), args.end()};
}

TEST(MatchProtocol, TheDocumentedTableIsTheCodesTableInOrder) {
    std::vector<DocumentedCall> documented = ReadDocumentedCalls();
    std::span<const RpcSpec> table = MatchProtocol::All();
    // The loop uses one index for both lists, so it must not start when their lengths differ.
    ASSERT_EQ(documented.size(), table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(std::string(table[i].method));
        EXPECT_EQ(documented[i].method, table[i].method);
        EXPECT_EQ(documented[i].args, Types(table[i].args));
        EXPECT_EQ(documented[i].sender, table[i].sender);
        EXPECT_FALSE(documented[i].sentBy.empty()) << "no sender rule";
        // A call the view keeps to the master is documented as the master's.
        if (table[i].sender == RpcSender::MASTER) {
            EXPECT_EQ(documented[i].sentBy, "the master");
        }
        ASSERT_TRUE(MatchProtocol::Find(table[i].method));
        EXPECT_EQ(MatchProtocol::Find(table[i].method)->method, table[i].method);
    }
    EXPECT_FALSE(MatchProtocol::Find("RpcNoSuchCall"));
}

// Every set of receivers the game registers on a view; each new kind of
// networked object adds its own here.
using Receivers = std::vector<std::pair<std::string, std::vector<relay::ValueType>>>;
// The receivers come from a function so that each object is created inside the loop, under the
// trace that names its set.
struct ReceiverSet {
    const char* name;
    std::function<Receivers()> receivers;
};

TEST(MatchProtocol, EveryRegisteredReceiverTakesTheTablesArguments) {
    testsupport::EngineHarness h{{.dataDir = ASHFALLOW_SHIPPED_DATA_DIR}};
    std::string error;
    // The game has to be loaded before a template can be fetched from the shipped data.
    ASSERT_TRUE(LoadGame(&error)) << error;
    // A networked object made from its template: its view's receivers.
    auto fromTemplate = [](const char* path) {
        // The path is captured by value because the inner function runs after the outer one has
        // returned.
        return [path] {
            engine::GameObject* o =
                engine::Instantiate(engine::Resources::Load<engine::Template>(path));
            return o->GetComponent<NetworkView>()->Receivers();
        };
    };
    const ReceiverSet sets[] = {
        {"match-wide",
         [] {
             auto* view = engine::GameObject::Create("match-wide")->AddComponent<NetworkView>();
             MatchWideReceivers::Register(*view);
             return view->Receivers();
         }},
        {"player", fromTemplate("Prefab/Player")},
    };
    for (const ReceiverSet& set : sets) {
        SCOPED_TRACE(set.name);
        const Receivers receivers = set.receivers();
        // A view with no receivers would pass the loop below without checking anything.
        EXPECT_FALSE(receivers.empty());
        for (const auto& [method, types] : receivers) {
            std::optional<RpcSpec> spec = MatchProtocol::Find(method);
            // The assertion guards the use of spec on the next line and ends the whole test at the
            // first method missing from the table.
            ASSERT_TRUE(spec) << method << " is not in the protocol table";
            EXPECT_EQ(types, Types(spec->args)) << method;
        }
    }
}

}  // namespace
