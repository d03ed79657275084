// The macro registry's record and the label table of a macro at sizes a
// small file can reach: 10,000 macros stored in reverse name order, a macro
// of 100,000 labels compiled from text that names them in reverse order, and
// the same macro's record read back with its labels stored in reverse. Each
// of these must take well under a second.

#include "macro/MacroLanguage.h"
#include "macro/Script.h"
#include "macro/ScriptVar.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace vorn {

namespace {

constexpr int kMacros = 10000;
constexpr int kLabels = 100000;

std::string numbered(const char* prefix, int i) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%06d", prefix, i);
    return name;
}

// The registry record with the macros written from the last name to the
// first, as a hand-made file may hold them.
ByteBuffer reversedRegistryRecord() {
    TypedArchiver out;
    out.encodeInt(kMacros);
    for (int i = kMacros - 1; i >= 0; --i) {
        AScript macro;
        macro.setName(numbered("m", i));
        macro.setText("?x := " + std::to_string(i));
        out.encodeTaggedPart(0x05, macro.writeAScriptRecord());
    }
    ScriptVar none;
    out.encodeTaggedPart(0x0A, none.writeVariableRecord(nullptr));
    return out.takeData();
}

void readTenThousandMacrosInReverseOrder(benchmark::State& state) {
    installMacro();
    const ByteBuffer record = reversedRegistryRecord();
    for (auto _ : state) {
        Script script;
        script.readScriptRecord(record);
        if (script.scriptCount() != kMacros || script.findScript("m000000") != 0 ||
            script.findScript(numbered("m", kMacros - 1).c_str()) != kMacros - 1) {
            state.SkipWithError("the registry did not read back in name order");
            break;
        }
    }
}
BENCHMARK(readTenThousandMacrosInReverseOrder)->Unit(benchmark::kMillisecond);

// A label line and one statement for each label, the last label first.
std::string reversedLabelText() {
    std::string text;
    text.reserve(static_cast<std::size_t>(kLabels) * 24);
    for (int i = kLabels - 1; i >= 0; --i) text += ":" + numbered("l", i) + "\n?x := 1\n";
    return text;
}

void compileHundredThousandLabelsInReverseOrder(benchmark::State& state) {
    installMacro();
    AScript macro;
    macro.setText(reversedLabelText());
    for (auto _ : state) {
        int offset = 0;
        if (!macro.compile(offset, nullptr) || macro.labelCount() != kLabels ||
            macro.findLabel("l000000") != kLabels - 1 || macro.labelName(0) != "l000000") {
            state.SkipWithError("the labels did not compile in name order");
            break;
        }
    }
}
BENCHMARK(compileHundredThousandLabelsInReverseOrder)->Unit(benchmark::kMillisecond);

// The macro record of the compiled macro with its label table turned round.
ByteBuffer reversedLabelRecord() {
    AScript macro;
    macro.setName("Labels");
    macro.setText(reversedLabelText());
    int offset = 0;
    macro.compile(offset, nullptr);
    const ByteBuffer sorted = macro.writeAScriptRecord();
    // Everything up to the label count is kept; the labels follow reversed.
    TypedUnarchiver in(sorted);
    in.decodeString();
    in.decodeString();
    for (int i = 0; i < 4; ++i) in.decodeInt();
    for (int i = 0; i < macro.statementCount(); ++i) {
        const int length = in.decodeInt();
        for (int k = 0; k < 3; ++k) in.decodeInt();
        if (length > 0) in.decodeDataView();
    }
    ByteBuffer record(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(in.position()));
    TypedArchiver labels;
    labels.encodeInt(macro.labelCount());
    for (int i = macro.labelCount() - 1; i >= 0; --i) {
        labels.encodeString(macro.labelName(i));
        labels.encodeInt(macro.labelStatement(i));
    }
    const ByteBuffer tail = labels.takeData();
    record.insert(record.end(), tail.begin(), tail.end());
    return record;
}

void readHundredThousandLabelsInReverseOrder(benchmark::State& state) {
    installMacro();
    const ByteBuffer record = reversedLabelRecord();
    for (auto _ : state) {
        AScript macro;
        macro.readAScriptRecord(record);
        if (macro.labelCount() != kLabels || macro.findLabel("l000000") != kLabels - 1) {
            state.SkipWithError("the labels did not read back in name order");
            break;
        }
    }
}
BENCHMARK(readHundredThousandLabelsInReverseOrder)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace vorn
