/*
 * Keeps a macro's text in step with what was compiled from it: a new text discards the statements
 * and labels, and the next run compiles again. The label table grows either through addLabel,
 * which looks for the place in order and refuses duplicates, or through appendLabel, which needs a
 * sortLabels call before findLabel can search. Ordering, duplicate checks and lookup share
 * Tbstrcmp, so they agree on which names are equal.
 */
#include "macro/AScript.h"

#include "engine/StringCompare.h"
#include "macro/Script.h"

#include <algorithm>

namespace vorn {

void AScript::setText(std::optional<std::string> text) {
    text_ = std::move(text);
    clearRpn();
    compiled_ = 0;
    fromFile_ = false;
}

void AScript::copyFrom(const AScript& other) {
    name_ = other.name_;
    text_ = other.text_;
    autoExecute = other.autoExecute;
    runOnClose = other.runOnClose;
    compiled_ = other.compiled_;
    // Travels with the statements, so that a copy of statements read from a file is still checked
    // against the text on its first run.
    fromFile_ = other.fromFile_;
    statements_.clear();
    statements_.reserve(other.statements_.size());
    for (const ScriptRpn& s : other.statements_) {
        ScriptRpn copy;
        copy.copyFrom(s);
        statements_.push_back(std::move(copy));
    }
    labels_ = other.labels_;
}

// Leaves compiled_ as it is; setText and compile reset it themselves.
void AScript::clearRpn() {
    statements_.clear();
    statements_.shrink_to_fit();
    labels_.clear();
    labels_.shrink_to_fit();
}

int AScript::addLabel(const std::string& name, int statementIndex) {
    // Labels mostly come in order (a record stores them sorted): those go
    // on the end without a search of the rest.
    const auto before = [](const LabelEntry& entry, const std::string& key) {
        return Tbstrcmp(entry.name.c_str(), key.c_str()) < 0;
    };
    const auto at = labels_.empty() || before(labels_.back(), name)
                        ? labels_.end()
                        : std::lower_bound(labels_.begin(), labels_.end(), name, before);
    // The position is the first entry not below the name, so a duplicate can only stand right
    // there.
    if (at != labels_.end() && Tbstrcmp(at->name.c_str(), name.c_str()) == 0) return 0;
    if (labels_.size() == labels_.capacity()) labels_.reserve(std::max<std::size_t>(32, labels_.capacity() * 2));
    labels_.insert(at, {name, statementIndex});
    return 1;
}

void AScript::appendLabel(std::string name, int statementIndex) { labels_.push_back({std::move(name), statementIndex}); }

// Returns the second name of the first equal pair, or null. The pointer leads into the table and
// holds only until the labels change.
const std::string* AScript::sortLabels() {
    std::stable_sort(labels_.begin(), labels_.end(), [](const LabelEntry& a, const LabelEntry& b) {
        return Tbstrcmp(a.name.c_str(), b.name.c_str()) < 0;
    });
    for (std::size_t i = 1; i < labels_.size(); ++i)
        if (Tbstrcmp(labels_[i - 1].name.c_str(), labels_[i].name.c_str()) == 0) return &labels_[i].name;
    return nullptr;
}

int AScript::findLabel(const char* name) const {
    int low = 0;
    int high = labelCount() - 1;
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        const int order = Tbstrcmp(name, labels_[static_cast<std::size_t>(middle)].name.c_str());
        if (order == 0) return labels_[static_cast<std::size_t>(middle)].statement;
        if (order < 0)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return -1;
}

Cells* AScript::getCells() const { return owner_ ? owner_->cells : nullptr; }

}  // namespace vorn
