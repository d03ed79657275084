#pragma once
// A sequence kept sorted by a 64-bit key, held in chunks of at most kChunk
// elements; the chunks sit in a vector beside a vector of their first keys,
// so a search is one binary search over the chunks and one inside a chunk,
// and an insertion moves at most one chunk's elements (plus, when a chunk
// splits, the chunk handles after it). A one-element vector would have to
// shift everything after the insertion point: entry out of order would cost
// time in proportion to the sequence's length.
//
// Elements are moved only inside their own chunk (or into the new chunk of
// a split); a change to one chunk leaves every other chunk's elements where
// they are. Positions (chunk, offset) hold until the next insertion or
// erasure. Access by index is kept cheap for the usual forward and backward
// scans by remembering the chunk last used; the chunks' starting indexes are
// worked out again, once, after the sequence changed.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace vorn {

template <class T, class KeyOf, std::size_t kChunk>
class SortedChunks {
    static_assert(kChunk >= 2, "a chunk splits in two");
    // An element type that declares MovesBitForBit may be moved by copying
    // its bytes, its old place then left without being destroyed.
    static constexpr bool kMovesBitForBit =
        requires { typename T::MovesBitForBit; } && std::is_nothrow_default_constructible_v<T>;

public:
    using Key = std::uint64_t;

    struct Pos {
        std::size_t chunk = 0;
        std::size_t offset = 0;
        bool operator==(const Pos&) const = default;
    };

    template <bool kConst>
    class Iter {
    public:
        using Owner = std::conditional_t<kConst, const SortedChunks, SortedChunks>;
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = std::conditional_t<kConst, const T*, T*>;
        using reference = std::conditional_t<kConst, const T&, T&>;

        Iter() = default;
        Iter(Owner* owner, Pos at) : owner_(owner), at_(at) {}
        reference operator*() const { return owner_->chunks_[at_.chunk][at_.offset]; }
        pointer operator->() const { return &**this; }
        Iter& operator++() {
            at_ = owner_->next(at_);
            return *this;
        }
        Iter operator++(int) {
            Iter was = *this;
            ++*this;
            return was;
        }
        bool operator==(const Iter& other) const { return at_ == other.at_; }
        Pos pos() const { return at_; }

    private:
        Owner* owner_ = nullptr;
        Pos at_;
    };
    using iterator = Iter<false>;
    using const_iterator = Iter<true>;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::size_t chunkCount() const { return chunks_.size(); }
    std::vector<T>& chunk(std::size_t c) { return chunks_[c]; }
    const std::vector<T>& chunk(std::size_t c) const { return chunks_[c]; }

    iterator begin() { return {this, first()}; }
    iterator end() { return {this, last()}; }
    const_iterator begin() const { return {this, first()}; }
    const_iterator end() const { return {this, last()}; }

    Pos first() const { return Pos{}; }
    // The position past the last element.
    Pos last() const { return Pos{chunks_.size(), 0}; }
    bool isEnd(Pos p) const { return p.chunk >= chunks_.size(); }
    T& at(Pos p) { return chunks_[p.chunk][p.offset]; }
    const T& at(Pos p) const { return chunks_[p.chunk][p.offset]; }
    T& front() { return chunks_.front().front(); }
    const T& front() const { return chunks_.front().front(); }
    T& back() { return chunks_.back().back(); }
    const T& back() const { return chunks_.back().back(); }

    Pos next(Pos p) const {
        if (++p.offset >= chunks_[p.chunk].size()) {
            ++p.chunk;
            p.offset = 0;
        }
        return p;
    }
    // p must not be the first position.
    Pos prev(Pos p) const {
        if (p.offset > 0) {
            --p.offset;
        } else {
            --p.chunk;
            p.offset = chunks_[p.chunk].size() - 1;
        }
        return p;
    }

    // The first element whose key is not below key (last() when none).
    Pos lowerBound(Key key) const {
        if (chunks_.empty()) return last();
        const std::size_t c = chunkFor(key);
        if (c == kBeforeAll) return first();
        const std::vector<T>& ch = chunks_[c];
        // Dense keys (rows without gaps) sit at their distance from the
        // chunk's first key: one probe spares the search. The probe is made
        // only where the next chunk's first key says the keys have no gap
        // (or in the last chunk): in a chunk with gaps it would read a line
        // of its own, not in the cache when entry jumps about, and the
        // guess below reads another.
        const Key guess = key - firstKeys_[c];
        const bool dense = c + 1 == chunks_.size() || firstKeys_[c + 1] - firstKeys_[c] == ch.size();
        if (dense && guess < ch.size() && KeyOf{}(ch[guess]) == key) return Pos{c, static_cast<std::size_t>(guess)};
        // Otherwise the keys are taken as spread evenly up to the next
        // chunk's first key: a guess from there and a gallop to the bracket
        // touch a line or two of a chunk not in the cache, where a plain
        // binary search touches a line at each step, each waiting for the
        // one before.
        const std::size_t n = ch.size();
        std::size_t lo = 0;
        std::size_t hi = n;
        if (n > 8) {
            const std::size_t g = spreadGuess(c, key);
            if (KeyOf{}(ch[g]) < key) {
                lo = g + 1;
                for (std::size_t step = 1;; step *= 2) {
                    const std::size_t j = g + step;
                    if (j >= n) break;
                    if (KeyOf{}(ch[j]) >= key) {
                        hi = j;
                        break;
                    }
                    lo = j + 1;
                }
            } else {
                hi = g;
                for (std::size_t step = 1; step <= g; step *= 2) {
                    const std::size_t j = g - step;
                    if (KeyOf{}(ch[j]) < key) {
                        lo = j + 1;
                        break;
                    }
                    hi = j;
                }
            }
        }
        const auto at = std::lower_bound(ch.begin() + static_cast<std::ptrdiff_t>(lo),
                                         ch.begin() + static_cast<std::ptrdiff_t>(hi), key,
                                         [](const T& value, Key k) { return KeyOf{}(value) < k; });
        Pos p{c, static_cast<std::size_t>(at - ch.begin())};
        if (p.offset == ch.size()) {
            ++p.chunk;
            p.offset = 0;
        }
        return p;
    }
    // Starts loading the line of a chunk that a search for key reads
    // first, without waiting for it: work done meanwhile overlaps the wait
    // when the search comes. The search then starts in that chunk.
    void prefetch(Key key) const {
        if (chunks_.empty()) return;
        const std::size_t c = chunkFor(key);
        if (c == kBeforeAll) return;
        const std::vector<T>& ch = chunks_[c];
        __builtin_prefetch(ch.data() + (ch.size() > 8 ? spreadGuess(c, key) : 0));
    }

    // The element with exactly that key, or null.
    T* find(Key key) {
        const Pos p = lowerBound(key);
        return !isEnd(p) && KeyOf{}(at(p)) == key ? &at(p) : nullptr;
    }

    // Inserts before p (a position from lowerBound of the value's key, so the
    // order holds); returns the new element's position.
    Pos insert(Pos p, T value) {
        const Key key = KeyOf{}(value);
        if (chunks_.empty()) {
            chunks_.emplace_back();
            firstKeys_.push_back(key);
            p = Pos{};
        } else if (isEnd(p)) {
            p = Pos{chunks_.size() - 1, chunks_.back().size()};
        }
        if (chunks_[p.chunk].size() >= kChunk) {
            if (p.offset == chunks_[p.chunk].size()) {
                // Past the end of a full chunk (entry in order): a chunk of
                // its own, so that chunks filled in order stay full. It gets
                // its whole room at once: growing it step by step would leave
                // the freed smaller arrays among what the elements own.
                std::vector<T> fresh;
                fresh.reserve(kChunk);
                chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(p.chunk + 1), std::move(fresh));
                firstKeys_.insert(firstKeys_.begin() + static_cast<std::ptrdiff_t>(p.chunk + 1), key);
                p = Pos{p.chunk + 1, 0};
            } else {
                split(p.chunk);
                const std::size_t kept = chunks_[p.chunk].size();
                if (p.offset > kept) p = Pos{p.chunk + 1, p.offset - kept};
            }
        }
        std::vector<T>& ch = chunks_[p.chunk];
        if constexpr (kMovesBitForBit) {
            // Entry out of order lands in the middle of a chunk: one block
            // copy opens the gap, where moving the elements one by one
            // would run each one's move assignment.
            if (p.offset == ch.size()) {
                ch.push_back(std::move(value));
            } else {
                ch.emplace_back();
                T* at = ch.data() + p.offset;
                // The element made at the end owns nothing: it is overwritten
                // as it is; the gap's old bits now belong to the next slot.
                std::memmove(static_cast<void*>(at + 1), static_cast<const void*>(at),
                             (ch.size() - 1 - p.offset) * sizeof(T));
                ::new (static_cast<void*>(at)) T(std::move(value));
            }
        } else {
            ch.insert(ch.begin() + static_cast<std::ptrdiff_t>(p.offset), std::move(value));
        }
        if (p.offset == 0) firstKeys_[p.chunk] = key;
        ++size_;
        startsValid_ = false;
        return p;
    }

    void erase(Pos p) {
        std::vector<T>& ch = chunks_[p.chunk];
        ch.erase(ch.begin() + static_cast<std::ptrdiff_t>(p.offset));
        --size_;
        startsValid_ = false;
        if (ch.empty()) {
            chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(p.chunk));
            firstKeys_.erase(firstKeys_.begin() + static_cast<std::ptrdiff_t>(p.chunk));
        } else if (p.offset == 0) {
            firstKeys_[p.chunk] = KeyOf{}(ch.front());
        }
    }

    void clear() {
        chunks_.clear();
        chunks_.shrink_to_fit();
        firstKeys_.clear();
        firstKeys_.shrink_to_fit();
        starts_.clear();
        size_ = 0;
        hint_ = 0;
        indexHint_ = 0;
        startsValid_ = false;
    }

    // The sequence becomes the given elements, which must be sorted.
    void assign(std::vector<T> values) {
        clear();
        if (values.size() <= kChunk) {
            if (!values.empty()) {
                firstKeys_.push_back(KeyOf{}(values.front()));
                chunks_.push_back(std::move(values));
            }
        } else {
            for (std::size_t from = 0; from < values.size(); from += kChunk) {
                const std::size_t to = std::min(values.size(), from + kChunk);
                std::vector<T> ch;
                ch.reserve(to - from);
                for (std::size_t i = from; i < to; ++i) ch.push_back(std::move(values[i]));
                firstKeys_.push_back(KeyOf{}(ch.front()));
                chunks_.push_back(std::move(ch));
            }
        }
        size_ = 0;
        for (const auto& ch : chunks_) size_ += ch.size();
    }

    // Every element, in order, in one vector (moved out; the sequence is
    // left empty).
    std::vector<T> release() {
        std::vector<T> all;
        all.reserve(size_);
        for (auto& ch : chunks_)
            for (auto& value : ch) all.push_back(std::move(value));
        clear();
        return all;
    }

    // Access by index, from 0; index < size().
    T& operator[](std::size_t index) { return at(positionOf(index)); }
    const T& operator[](std::size_t index) const { return at(positionOf(index)); }

    Pos positionOf(std::size_t index) const {
        ensureStarts();
        std::size_t c = indexHint_;
        if (!(c < chunks_.size() && starts_[c] <= index && index - starts_[c] < chunks_[c].size())) {
            if (c + 1 < chunks_.size() && starts_[c + 1] <= index && index - starts_[c + 1] < chunks_[c + 1].size())
                ++c;
            else if (c > 0 && c - 1 < chunks_.size() && starts_[c - 1] <= index && index - starts_[c - 1] < chunks_[c - 1].size())
                --c;
            else
                c = static_cast<std::size_t>(std::upper_bound(starts_.begin(), starts_.end(), index) - starts_.begin()) - 1;
            indexHint_ = c;
        }
        return Pos{c, index - starts_[c]};
    }
    // The index of a position; size() for last().
    std::size_t indexOf(Pos p) const {
        if (isEnd(p)) return size_;
        ensureStarts();
        return starts_[p.chunk] + p.offset;
    }

private:
    static constexpr std::size_t kBeforeAll = ~std::size_t{0};

    // The chunk whose keys key falls among (the last whose first key is not
    // above it), kBeforeAll when key comes before every chunk. The chunks
    // must not be empty.
    std::size_t chunkFor(Key key) const {
        std::size_t c = hint_;
        if (!(c < chunks_.size() && firstKeys_[c] <= key && (c + 1 == chunks_.size() || key < firstKeys_[c + 1]))) {
            const auto after = std::upper_bound(firstKeys_.begin(), firstKeys_.end(), key);
            if (after == firstKeys_.begin()) return kBeforeAll;
            c = static_cast<std::size_t>(after - firstKeys_.begin()) - 1;
            hint_ = c;
        }
        return c;
    }
    // Where key would sit in chunk c if the chunk's keys were spread evenly
    // up to the next chunk's first key.
    std::size_t spreadGuess(std::size_t c, Key key) const {
        const std::vector<T>& ch = chunks_[c];
        const std::size_t n = ch.size();
        const Key top = c + 1 < chunks_.size() ? firstKeys_[c + 1] : KeyOf{}(ch.back()) + 1;
        if (!(key < top)) return n - 1;
        return std::min(n - 1, static_cast<std::size_t>(static_cast<double>(key - firstKeys_[c]) /
                                                         static_cast<double>(top - firstKeys_[c]) *
                                                         static_cast<double>(n)));
    }

    void split(std::size_t c) {
        std::vector<T>& full = chunks_[c];
        const std::size_t keep = full.size() / 2;
        std::vector<T> upper;
        upper.reserve(kChunk);
        for (std::size_t i = keep; i < full.size(); ++i) upper.push_back(std::move(full[i]));
        full.erase(full.begin() + static_cast<std::ptrdiff_t>(keep), full.end());
        const Key key = KeyOf{}(upper.front());
        chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(c + 1), std::move(upper));
        firstKeys_.insert(firstKeys_.begin() + static_cast<std::ptrdiff_t>(c + 1), key);
    }

    void ensureStarts() const {
        if (startsValid_) return;
        starts_.resize(chunks_.size());
        std::size_t at = 0;
        for (std::size_t c = 0; c < chunks_.size(); ++c) {
            starts_[c] = at;
            at += chunks_[c].size();
        }
        startsValid_ = true;
    }

    std::vector<std::vector<T>> chunks_;
    std::vector<Key> firstKeys_;
    std::size_t size_ = 0;
    // The chunk the last search by key ended in, and by index.
    mutable std::size_t hint_ = 0;
    mutable std::size_t indexHint_ = 0;
    mutable std::vector<std::size_t> starts_;
    mutable bool startsValid_ = false;
};

}  // namespace vorn
