#include "tools/wheel_search.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <optional>
#include <span>
#include <thread>

namespace lp::tools {

namespace {
constexpr PoolMask bitOf(int n) { return PoolMask{1} << n; }

// A move that leaves c more targets unmet is taken with the chance e^(-c/kHeat). A fixed heat
// reached smaller wheels in the same time than a round's heat cooling from a hotter start.
constexpr double kHeat = 0.28;
const std::array<double, 24> kTaken = [] {
  std::array<double, 24> taken{};
  for (std::size_t c = 0; c < taken.size(); ++c) taken[c] = std::exp(-static_cast<double>(c) / kHeat);
  return taken;
}();

// C(n, k) for the ranks of subsets of up to 64 numbers.
struct Binomials {
  std::array<std::array<std::int64_t, kMostPlaces + 2>, kMostPool + 1> c{};
  constexpr Binomials() {
    for (std::size_t n = 0; n <= kMostPool; ++n) {
      c[n][0] = 1;
      for (std::size_t k = 1; k < c[n].size(); ++k) c[n][k] = n == 0 ? 0 : c[n - 1][k - 1] + c[n - 1][k];
    }
  }
};
constexpr Binomials kBinomials;

// The subset's place among the subsets of its size, in colex order.
std::int64_t rankOf(PoolMask set) {
  std::int64_t rank = 0;
  for (std::size_t i = 1; set != 0; ++i, set &= set - 1)
    rank += kBinomials.c[static_cast<std::size_t>(std::countr_zero(set))][i];
  return rank;
}

struct Random {
  std::uint64_t state;
  std::uint64_t next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
  double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
  // One of the set's numbers.
  int memberOf(PoolMask set) {
    for (int skip = below(std::popcount(set)); skip > 0; --skip) set &= set - 1;
    return std::countr_zero(set);
  }
};

// Every subset of `size` of `from`, given to f as a mask.
template <class F>
void eachSubsetOf(PoolMask from, int count, int size, PoolMask chosen, const F& f) {
  if (size == 0) {
    f(chosen);
    return;
  }
  for (; count >= size; --count) {
    const PoolMask low = from & (~from + 1);
    from &= from - 1;
    eachSubsetOf(from, count - 1, size - 1, chosen | low, f);
  }
}
template <class F>
void eachSubset(PoolMask from, int size, PoolMask chosen, const F& f) {
  eachSubsetOf(from, std::popcount(from), size, chosen, f);
}

// What a chain carries from one round to the next: its wheel and its random numbers.
struct ChainState {
  std::vector<PoolMask> tickets;
  Random random;
  std::vector<PoolMask> reached;  // the smallest wheel its last round met the ask with
};

// A wheel and what it leaves unmet. A t-subset is held when some ticket holds it; a target
// (a p-subset, or the t-subset itself where p = t) is met when one of its t-subsets is.
class Chain {
 public:
  Chain(const DesignAsk& ask, std::span<const PoolMask> targetOf)
      : ask_(ask),
        all_(ask.poolSize == kMostPool ? ~PoolMask{0} : bitOf(ask.poolSize) - 1),
        targetOf_(targetOf) {
    held_.assign(static_cast<std::size_t>(kBinomials.c[ask.poolSize][ask.t]), 0);
    const std::size_t targets = targetOf.size();
    if (ask.p > ask.t) met_.assign(targets, 0);
    where_.assign(targets, -1);
    unmet_.reserve(targets);
    for (std::size_t i = 0; i < targets; ++i) unmetAdd(static_cast<std::int32_t>(i));
    eachSubset(bitOf(ask.places - 1) - 1, ask.t - 1, 0, [this](PoolMask c) { rest_.push_back(c); });
  }

  std::int64_t unmet() const { return static_cast<std::int64_t>(unmet_.size()); }
  const std::vector<PoolMask>& tickets() const { return tickets_; }

  // The chain's wheel in place of this one's.
  void load(const std::vector<PoolMask>& wheel) {
    while (!tickets_.empty()) removeAt(tickets_.size() - 1);
    for (const PoolMask ticket : wheel) add(ticket);
    // The unmet in the order of their ranks, whatever the tables did before, so that a
    // chain's next steps depend on its wheel alone.
    unmet_.clear();
    for (std::size_t r = 0; r < where_.size(); ++r)
      if (where_[r] >= 0) {
        where_[r] = static_cast<std::int32_t>(unmet_.size());
        unmet_.push_back(static_cast<std::int32_t>(r));
      }
  }

  // Greedy: tickets grown from unmet targets, the best of a few, until all are met.
  void greedy(Random& random) {
    while (!unmet_.empty()) {
      PoolMask best = 0;
      int bestGain = -1;
      for (int tries = 0; tries < 24; ++tries) {
        const PoolMask ticket = ticketFor(unmetTarget(random), random);
        int gain = 0;
        eachSubset(ticket, ask_.t, 0,
                   [&](PoolMask a) { gain += held_[static_cast<std::size_t>(rankOf(a))] == 0; });
        if (gain > bestGain) {
          bestGain = gain;
          best = ticket;
        }
      }
      add(best);
    }
  }

  // A ticket whose loss leaves the fewest t-subsets unheld goes, one of them at random.
  void dropOne(Random& random) {
    std::size_t drop = 0;
    int least = -1;
    int ties = 0;
    for (std::size_t i = 0; i < tickets_.size(); ++i) {
      int alone = 0;
      eachSubset(tickets_[i], ask_.t, 0,
                 [&](PoolMask a) { alone += held_[static_cast<std::size_t>(rankOf(a))] == 1; });
      if (least < 0 || alone < least) {
        least = alone;
        drop = i;
        ties = 1;
      } else if (alone == least && random.below(++ties) == 0) {
        drop = i;
      }
    }
    removeAt(drop);
  }

  // Annealing at the present size until every target is met, the tries run out or the
  // deadline passes: the tries it took.
  std::int64_t search(std::int64_t tries, std::chrono::steady_clock::time_point deadline, Random& random,
                      bool& late) {
    std::int64_t i = 0;
    for (; i < tries && !unmet_.empty(); ++i) {
      if ((i & 1023) == 0 && std::chrono::steady_clock::now() >= deadline) {
        late = true;
        break;
      }
      step(random);
    }
    return i;
  }

 private:
  // One swap that brings a ticket a number nearer to an unmet target: of the tickets that
  // hold most of it, one number out for one of the target's (for a covering design, the
  // number out that costs least). Kept when it leaves no more unmet, else by chance, the
  // less the more it costs.
  void step(Random& random) {
    const PoolMask target = unmetTarget(random);
    matches_.resize(tickets_.size());
    matchesOf(tickets_, target, matches_);
    const std::uint8_t most = *std::max_element(matches_.begin(), matches_.end());
    near_.clear();
    for (std::size_t j = 0; j < tickets_.size(); ++j)
      if (matches_[j] == most) near_.push_back(static_cast<std::uint32_t>(j));
    const std::size_t which = near_[static_cast<std::size_t>(random.below(static_cast<int>(near_.size())))];
    const PoolMask ticket = tickets_[which];
    const PoolMask in = bitOf(random.memberOf(target & ~ticket));
    if (ask_.p == ask_.t) {
      std::int64_t least = 0;
      PoolMask moved = 0;
      int ties = 0;
      for (PoolMask outs = ticket & ~target; outs != 0; outs &= outs - 1) {
        const PoolMask swapped = (ticket & ~(outs & (~outs + 1))) | in;
        const std::int64_t cost = swapCost(ticket, swapped);
        if (ties == 0 || cost < least) {
          least = cost;
          moved = swapped;
          ties = 1;
        } else if (cost == least && random.below(++ties) == 0) {
          moved = swapped;
        }
      }
      if (taken(least, random)) replace(which, moved);
      return;
    }
    const PoolMask moved = (ticket & ~bitOf(random.memberOf(ticket & ~target))) | in;
    const std::int64_t before = unmet();
    replace(which, moved);
    if (!taken(unmet() - before, random)) replace(which, ticket);
  }

  static bool taken(std::int64_t cost, Random& random) {
    if (cost <= 0) return true;
    return cost >= static_cast<std::int64_t>(kTaken.size())
               ? false
               : random.unit() < kTaken[static_cast<std::size_t>(cost)];
  }

  void add(PoolMask ticket) {
    tickets_.push_back(ticket);
    eachSubset(ticket, ask_.t, 0, [this](PoolMask a) { hold(a, +1); });
  }
  void removeAt(std::size_t i) {
    eachSubset(tickets_[i], ask_.t, 0, [this](PoolMask a) { hold(a, -1); });
    tickets_[i] = tickets_.back();
    tickets_.pop_back();
  }

  // Every t-subset of the ticket through `through`, one of its numbers: the (t-1)-subsets of
  // the other numbers, from the table of their places.
  template <class F>
  void eachThrough(PoolMask ticket, PoolMask through, const F& f) const {
    std::array<PoolMask, kMostPlaces> others{};
    std::size_t n = 0;
    for (PoolMask left = ticket & ~through; left != 0; left &= left - 1) others[n++] = left & (~left + 1);
    for (const PoolMask places : rest_) {
      PoolMask subset = through;
      for (PoolMask bits = places; bits != 0; bits &= bits - 1)
        subset |= others[static_cast<std::size_t>(std::countr_zero(bits))];
      f(subset);
    }
  }

  void replace(std::size_t i, PoolMask ticket) {
    // Only the t-subsets through a number that changes change.
    eachThrough(tickets_[i], tickets_[i] & ~ticket, [&](PoolMask a) { hold(a, -1); });
    eachThrough(ticket, ticket & ~tickets_[i], [&](PoolMask a) { hold(a, +1); });
    tickets_[i] = ticket;
  }

  // Where the targets are the t-subsets, what a one-number swap would change in the unmet, read only: the
  // subsets through the number that goes held by this ticket alone, less the unheld ones through the number
  // that comes.
  std::int64_t swapCost(PoolMask ticket, PoolMask moved) const {
    std::int64_t cost = 0;
    eachThrough(ticket, ticket & ~moved,
                [&](PoolMask a) { cost += held_[static_cast<std::size_t>(rankOf(a))] == 1; });
    eachThrough(moved, moved & ~ticket,
                [&](PoolMask a) { cost -= held_[static_cast<std::size_t>(rankOf(a))] == 0; });
    return cost;
  }

  PoolMask unmetTarget(Random& random) const {
    return targetOf_[static_cast<std::size_t>(
        unmet_[static_cast<std::size_t>(random.below(static_cast<int>(unmet_.size())))])];
  }

  PoolMask ticketFor(PoolMask target, Random& random) const {
    PoolMask ticket = 0;
    for (int i = 0; i < ask_.t; ++i) ticket |= bitOf(random.memberOf(target & ~ticket));
    while (std::popcount(ticket) < ask_.places) ticket |= bitOf(random.memberOf(all_ & ~ticket));
    return ticket;
  }

  void hold(PoolMask a, int change) {
    const auto at = static_cast<std::size_t>(rankOf(a));
    int& count = held_[at];
    count += change;
    const bool turned = change > 0 ? count == 1 : count == 0;
    if (!turned) return;
    if (ask_.p == ask_.t) {
      change > 0 ? unmetRemove(static_cast<std::int32_t>(at)) : unmetAdd(static_cast<std::int32_t>(at));
      return;
    }
    eachSubset(all_ & ~a, ask_.p - ask_.t, a, [&](PoolMask s) {
      const auto r = static_cast<std::int32_t>(rankOf(s));
      int& met = met_[static_cast<std::size_t>(r)];
      met += change;
      if (change > 0 && met == 1) unmetRemove(r);
      if (change < 0 && met == 0) unmetAdd(r);
    });
  }

  void unmetAdd(std::int32_t target) {
    where_[static_cast<std::size_t>(target)] = static_cast<std::int32_t>(unmet_.size());
    unmet_.push_back(target);
  }
  void unmetRemove(std::int32_t target) {
    const std::int32_t at = where_[static_cast<std::size_t>(target)];
    const std::int32_t last = unmet_.back();
    unmet_[static_cast<std::size_t>(at)] = last;
    where_[static_cast<std::size_t>(last)] = at;
    unmet_.pop_back();
    where_[static_cast<std::size_t>(target)] = -1;
  }

  DesignAsk ask_;
  PoolMask all_;
  std::span<const PoolMask> targetOf_;  // by rank
  std::vector<PoolMask> tickets_;
  std::vector<PoolMask> rest_;  // the (t-1)-subsets of the places of a ticket's other numbers
  std::vector<std::uint8_t> matches_;
  std::vector<std::uint32_t> near_;  // the tickets a step may change
  std::vector<int> held_;            // by t-subset: tickets holding it
  std::vector<int> met_;             // by target, where p > t: its t-subsets held
  std::vector<std::int32_t> unmet_;  // the unmet targets' ranks, in no order
  std::vector<std::int32_t> where_;  // by target: its place in unmet_, or -1
};

// A round's tries for each chain: short enough that the chains share a better wheel soon,
// long enough that the barrier costs little.
constexpr std::int64_t kRoundTries = 1'000'000;

}  // namespace

std::int64_t designTargets(const DesignAsk& ask) {
  return kBinomials.c[static_cast<std::size_t>(ask.poolSize)][static_cast<std::size_t>(ask.p)];
}

std::int64_t designFloor(const DesignAsk& ask) {
  if (ask.p != ask.t) return 1;
  const auto known = bestKnown(ask.poolSize, ask.places, ask.t);
  const std::int64_t bound = schoenheimBound(ask.poolSize, ask.places, ask.t);
  return known && known->proven ? std::max<std::int64_t>(bound, known->size) : bound;
}

SearchResult searchDesign(const DesignAsk& ask, const SearchLimits& limits, std::atomic<int>& bestSoFar) {
  std::vector<PoolMask> targetOf(static_cast<std::size_t>(designTargets(ask)));
  const PoolMask all = ask.poolSize == kMostPool ? ~PoolMask{0} : bitOf(ask.poolSize) - 1;
  eachSubset(all, ask.p, 0, [&](PoolMask s) { targetOf[static_cast<std::size_t>(rankOf(s))] = s; });
  const int threads = std::clamp(limits.threads, 1, kSearchChains);
  // One chain's tables for each thread; the chains' states pass through them in turn.
  std::vector<std::optional<Chain>> tables(static_cast<std::size_t>(threads));
  std::array<ChainState, kSearchChains> states;
  for (std::size_t i = 0; i < states.size(); ++i) states[i].random = Random{limits.seed * kSearchChains + i};
  auto eachChain = [&](std::size_t chains, const auto& f) {
    std::atomic<std::size_t> next{0};
    auto work = [&](std::size_t thread) {
      if (!tables[thread]) tables[thread].emplace(ask, targetOf);
      for (std::size_t i = next++; i < chains; i = next++) f(*tables[thread], states[i], i);
    };
    std::vector<std::jthread> helpers;
    for (std::size_t t = 1; t < tables.size(); ++t) helpers.emplace_back(work, t);
    work(0);
  };
  auto noteBest = [&bestSoFar](std::size_t size) {
    int seen = bestSoFar.load();
    while (static_cast<int>(size) < seen && !bestSoFar.compare_exchange_weak(seen, static_cast<int>(size))) {
    }
  };

  // A greedy wheel of a few chains starts them all, since a large lotto design's greedy
  // wheel takes long.
  constexpr std::size_t kGreedyChains = 15;
  eachChain(kGreedyChains, [](Chain& chain, ChainState& state, std::size_t) {
    chain.load({});
    chain.greedy(state.random);
    state.tickets = chain.tickets();
  });
  std::vector<PoolMask> best = states[0].tickets;
  for (std::size_t i = 1; i < kGreedyChains; ++i)
    if (states[i].tickets.size() < best.size()) best = states[i].tickets;
  noteBest(best.size());

  // Rounds: every chain works for a round's tries from the best wheel less a ticket of its
  // choice, or where no chain met the ask at that size, from where its last round left it;
  // a chain that meets it drops another ticket and goes on. The smallest wheel, of the first
  // chain in order among those that reached it, is the next round's. What a round gives
  // depends on the tries alone, never on which thread was quicker.
  const std::int64_t round = std::min(limits.triesPerSize, kRoundTries);
  const std::int64_t floor = designFloor(ask);
  std::array<bool, kSearchChains> late{};
  bool fresh = true;
  bool stopped = false;
  // A size is given up when its rounds have taken the ask's tries and as many as every size
  // before it together, so that a search that came far keeps at it as long again.
  std::int64_t before = 0;
  for (std::int64_t spent = 0; static_cast<std::int64_t>(best.size()) > floor && !stopped;) {
    eachChain(kSearchChains, [&](Chain& chain, ChainState& state, std::size_t i) {
      chain.load(fresh ? best : state.tickets);
      if (fresh) chain.dropOne(state.random);
      bool tooLate = false;
      state.reached.clear();
      for (std::int64_t left = round; left > 0 && !tooLate;) {
        left -= chain.search(left, limits.deadline, state.random, tooLate);
        if (chain.unmet() != 0) break;
        state.reached = chain.tickets();
        if (static_cast<std::int64_t>(state.reached.size()) <= floor) break;
        chain.dropOne(state.random);
      }
      late[i] = tooLate;
      state.tickets = chain.tickets();
    });
    stopped = std::find(late.begin(), late.end(), true) != late.end();
    const ChainState* winner = nullptr;
    for (const ChainState& state : states)
      if (!state.reached.empty() && (winner == nullptr || state.reached.size() < winner->reached.size()))
        winner = &state;
    fresh = winner != nullptr;
    if (fresh) {
      best = winner->reached;
      noteBest(best.size());
      before += spent + round;
      spent = 0;
    } else if ((spent += round) >= std::max(limits.triesPerSize, before)) {
      break;
    }
  }
  SearchResult result{std::move(best), stopped};
  std::sort(result.tickets.begin(), result.tickets.end());
  return result;
}

bool meetsDesign(const DesignAsk& ask, const std::vector<PoolMask>& tickets) {
  const WheelMasks wheel{.poolSize = ask.poolSize, .places = ask.places, .keys = 0, .tickets = tickets};
  return !tickets.empty() && countHits(wheel, ask.p, 1, false).guaranteed() >= ask.t;
}

}  // namespace lp::tools
