// The store's cache of array results.

#include "engine/Cells.h"
#include "formula/CacheResult.h"

namespace vorn {

CacheResult* Cells::resultCache(const CacheRequest& request) {
    if (lastHit_ >= 0 && static_cast<std::size_t>(lastHit_) < results_.size() &&
        results_[static_cast<std::size_t>(lastHit_)]->matches(request))
        return results_[static_cast<std::size_t>(lastHit_)];
    for (std::size_t i = 0; i < results_.size(); ++i)
        if (results_[i]->matches(request)) {
            lastHit_ = static_cast<int>(i);
            return results_[i];
        }
    return nullptr;
}

void Cells::addResult(CacheResult* result) {
    results_.push_back(result);
    lastHit_ = static_cast<int>(results_.size()) - 1;
}

void Cells::freeResultCache() {
    std::size_t kept = 0;
    for (CacheResult* result : results_) {
        // A result still computing is in the hands of the function that
        // asked for it.
        if (result->busy) {
            results_[kept++] = result;
            continue;
        }
        result->free();
        delete result;
    }
    results_.resize(kept);
    lastHit_ = kept ? 0 : -1;
}

}  // namespace vorn
