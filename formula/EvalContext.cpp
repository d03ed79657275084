#include "formula/EvalContext.h"

#include "formula/Stack.h"

namespace vorn {

int evalDepth = -1;
int refOverflow = 0;
int stoppedAt = 0;

// Contexts are held by pointer so that growing the array never moves one
// that an evaluation further up is using.
std::vector<PreInit*> readyContexts;

namespace {

constexpr int kContextGrowth = 16;

int capacity = 0;

void freeContexts() {
    for (PreInit* context : readyContexts) {
        context->free();
        delete context;
    }
    readyContexts.clear();
    readyContexts.shrink_to_fit();
    capacity = 0;
}

// Frees the contexts when the program ends.
struct ContextsAtExit {
    ~ContextsAtExit() { freeContexts(); }
} contextsAtExit;

}  // namespace

void PreInit::init() {
    stack = new Stack;
    stack->init();
    stack->myZone = zone;
    for (int i = 0; i < kSameSlots; ++i) {
        savedPrograms[i] = nullptr;
        savedLengths[i] = 0;
        savedPositions[i] = 0;
    }
}

void PreInit::free() {
    if (stack) {
        stack->free();
        delete stack;
        stack = nullptr;
    }
}

PreInit& setUpContextAtDepth(int depth) {
    while (depth >= capacity) {
        capacity += kContextGrowth;
        readyContexts.reserve(static_cast<std::size_t>(capacity));
    }
    while (static_cast<int>(readyContexts.size()) <= depth) {
        auto* context = new PreInit;
        context->init();
        readyContexts.push_back(context);
    }
    return *readyContexts[static_cast<std::size_t>(depth)];
}

int contextCount() { return static_cast<int>(readyContexts.size()); }

int contextCapacity() { return capacity; }

void freeStackCache() { freeContexts(); }

}  // namespace vorn
