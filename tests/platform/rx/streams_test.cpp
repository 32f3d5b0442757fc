// Values, subjects and operators: synchronous delivery, ends of streams, mutation during dispatch.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/rx/reactive_property.h"
#include "platform/rx/subject.h"

namespace {

// Subscribing delivers 3 at once. Setting 3 again is silent, 4 is heard, the repeated 4 is silent,
// the forced 4 is heard although equal, and then 5, which gives 3, 4, 4, 5.
TEST(ReactiveProperty, CurrentValueOnSubscribeThenDistinctChanges) {
  rx::ReactiveProperty<int> p(3);
  std::vector<int> seen;
  auto d = p.Subscribe([&](int v) { seen.push_back(v); });
  p.SetValue(3);
  p.SetValue(4);
  p.SetValue(4);
  p.SetValueAndForceNotify(4);
  p.SetValue(5);
  EXPECT_EQ(seen, (std::vector<int>{3, 4, 4, 5}));
  d.Dispose();
  d.Dispose();  // idempotent
  p.SetValue(6);
  EXPECT_EQ(seen.back(), 5);
  EXPECT_EQ(p.ObserverCount(), 0u);
}

// A subscriber that changes the value while being told about a change: every subscriber must
// end up having seen the newest value last, never a stale one after it.
TEST(ReactiveProperty, NewerValueSetDuringDispatchSupersedesTheOlder) {
  rx::ReactiveProperty<int> p(0);
  std::vector<int> a, b;
  // This observer subscribes first, so it hears 1 before b does and replaces it with 2 while 1 is
  // still being handed out. The older value must then be withheld from b, which goes from 0
  // straight to 2.
  auto da = p.Subscribe([&](int v) {
    a.push_back(v);
    if (v == 1) p.SetValue(2);
  });
  auto db = p.Subscribe([&](int v) { b.push_back(v); });
  p.SetValue(1);
  EXPECT_EQ(a, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(b.back(), 2);
  EXPECT_EQ(b, (std::vector<int>{0, 2}));
}

TEST(Subject, DisposingOthersOrSelfAndSubscribingDuringDispatch) {
  rx::Subject<int> s;
  std::vector<std::string> log;
  // Declared ahead of the first subscription because its handler disposes second and fills late by
  // reference. The handler may also name first itself, since a subject delivers nothing during
  // Subscribe and the handle is assigned before any value arrives.
  rx::Disposable second, late;
  rx::Disposable first = s.Subscribe([&](int v) {
    log.push_back("1:" + std::to_string(v));
    if (v == 1) second.Dispose();  // removed before its turn: hears nothing of this value
    // An observer added during a dispatch does not hear the value in progress: L misses 1 and
    // starts with 2. On 2 the first observer removes itself, yet L still gets that value, and by 3
    // L is the one observer left.
    if (v == 1) late = s.Subscribe([&](int w) { log.push_back("L:" + std::to_string(w)); });
    if (v == 2) first.Dispose();
  });
  second = s.Subscribe([&](int v) { log.push_back("2:" + std::to_string(v)); });
  s.OnNext(1);
  s.OnNext(2);
  s.OnNext(3);
  EXPECT_EQ(log, (std::vector<std::string>{"1:1", "1:2", "L:2", "L:3"}));
  EXPECT_EQ(s.ObserverCount(), 1u);
}

TEST(Subject, EndsAreFinalAndReachLateSubscribers) {
  rx::Subject<int> s;
  std::vector<std::string> log;
  auto d = s.Subscribe([&](int v) { log.push_back(std::to_string(v)); }, [&] { log.push_back("done"); });
  s.OnNext(1);
  s.OnCompleted();
  s.OnNext(2);
  s.OnCompleted();
  // Subscribing to a finished subject delivers the stored end straight away and no values. The
  // value 2 and the second completion above came after the end, so neither was logged.
  auto late = s.Subscribe([&](int) { log.push_back("late value"); }, [&] { log.push_back("late done"); });
  EXPECT_EQ(log, (std::vector<std::string>{"1", "done", "late done"}));

  rx::Subject<int> failing;
  std::string error;
  auto e = failing.Subscribe([](int) {}, [&](std::exception_ptr p) {
    try {
      // The error arrives as an exception_ptr, which gives no access to its message; rethrowing it
      // locally is the way to read what().
      std::rethrow_exception(p);
    } catch (const std::exception& ex) {
      error = ex.what();
    }
  });
  failing.OnError(std::make_exception_ptr(std::runtime_error("boom")));
  EXPECT_EQ(error, "boom");
}

TEST(Subject, ErrorWithoutHandlerIsLoggedNotThrown) {
  slog::Capture capture;
  rx::Subject<int> s;
  auto d = s.Subscribe([](int) {});
  EXPECT_NO_THROW(s.OnError(std::make_exception_ptr(std::runtime_error("lost?"))));
  EXPECT_TRUE(capture.Contains("lost?"));
}

// Keeps what a stream delivered and how it ended. The handlers capture this, so a Recorder must
// stay in place for as long as its source can still emit.
struct Recorder {
  std::vector<int> values;
  bool completed = false;
  std::string error;
  rx::Disposable Attach(const rx::Observable<int>& o) {
    return o.Subscribe([this](int v) { values.push_back(v); },
                       [this](std::exception_ptr e) {
                         try {
                           std::rethrow_exception(e);
                         } catch (const std::exception& ex) {
                           error = ex.what();
                         }
                       },
                       [this] { completed = true; });
  }
};

// Feeds the same seven values through each operator. The source itself is never completed, so a
// completed result can come only from the operator ending the stream.
TEST(Operators, TableOverOneSource) {
  struct Case {
    const char* name;
    std::function<rx::Observable<int>(rx::Observable<int>)> make;
    std::vector<int> values;
    bool completed;  // before the source completes
  };
  const std::vector<int> input{1, 2, 2, 3, 4, 4, 5};
  // The chain traced: Skip(1) leaves 2, 2, 3, 4, 4, 5, dropping repeats leaves 2, 3, 4, 5,
  // negation gives -2, -3 and so on, and Take(2) completes after -3.
  std::vector<Case> cases{
      {"Where", [](auto o) { return o.Where([](int v) { return v % 2 == 0; }); }, {2, 2, 4, 4}, false},
      {"Select", [](auto o) { return o.Select([](int v) { return v * 10; }); }, {10, 20, 20, 30, 40, 40, 50}, false},
      {"Skip", [](auto o) { return o.Skip(5); }, {4, 5}, false},
      {"Take", [](auto o) { return o.Take(3); }, {1, 2, 2}, true},
      {"Take0", [](auto o) { return o.Take(0); }, {}, true},
      {"First", [](auto o) { return o.First(); }, {1}, true},
      {"FirstWhere", [](auto o) { return o.First([](int v) { return v > 3; }); }, {4}, true},
      {"Distinct", [](auto o) { return o.DistinctUntilChanged(); }, {1, 2, 3, 4, 5}, false},
      {"Chain", [](auto o) { return o.Skip(1).DistinctUntilChanged().Select([](int v) { return -v; }).Take(2); }, {-2, -3}, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    rx::Subject<int> s;
    Recorder r;
    auto d = r.Attach(c.make(s.AsObservable()));
    for (int v : input) s.OnNext(v);
    EXPECT_EQ(r.values, c.values);
    EXPECT_EQ(r.completed, c.completed);
    // A stream that ended by itself has let go of its source.
    if (c.completed) {
      // The handle d has not been disposed here, so a count of zero shows that the operator
      // released the source on its own.
      EXPECT_EQ(s.ObserverCount(), 0u);
    }
  }
}

TEST(Operators, EndingDuringSubscribeReleasesTheSource) {
  // A property emits during Subscribe, so Take(1) ends before it holds its upstream handle.
  rx::ReactiveProperty<int> p(7);
  Recorder r;
  auto d = r.Attach(p.AsObservable().Take(1));
  EXPECT_EQ(r.values, (std::vector<int>{7}));
  EXPECT_TRUE(r.completed);
  EXPECT_EQ(p.ObserverCount(), 0u);
}

// First has no value to give when its source completes without one, so the completion is turned
// into an error and the completed handler stays silent.
TEST(Operators, FirstOfEmptyStreamFails) {
  rx::Subject<int> s;
  Recorder r;
  auto d = r.Attach(s.AsObservable().First());
  s.OnCompleted();
  EXPECT_FALSE(r.completed);
  EXPECT_EQ(r.error, "sequence contains no elements");
}

TEST(Operators, MergeCompletesAfterAllAndFailsOnFirstError) {
  rx::Subject<int> a, b;
  Recorder r;
  auto d = r.Attach(rx::Merge(a.AsObservable(), b.AsObservable()));
  a.OnNext(1);
  b.OnNext(2);
  a.OnCompleted();
  // One source completing does not end the merge: b still delivers 3, and completion waits until b
  // is done too.
  b.OnNext(3);
  EXPECT_FALSE(r.completed);
  b.OnCompleted();
  EXPECT_TRUE(r.completed);
  EXPECT_EQ(r.values, (std::vector<int>{1, 2, 3}));

  rx::Subject<int> c, e;
  Recorder r2;
  auto d2 = r2.Attach(c.AsObservable().Merge(e.AsObservable()));
  // An error is not held back until the other source ends. It closes the merge and unsubscribes
  // from c, so the 9 sent next has no listener.
  e.OnError(std::make_exception_ptr(std::runtime_error("bad")));
  c.OnNext(9);
  EXPECT_EQ(r2.error, "bad");
  EXPECT_TRUE(r2.values.empty());
  EXPECT_EQ(c.ObserverCount(), 0u);
}

TEST(Disposable, CompositeDisposesAllAndLaterAdditions) {
  rx::Subject<int> s;
  int hits = 0;
  rx::CompositeDisposable bag;
  bag.Add(s.Subscribe([&](int) { ++hits; }));
  s.Subscribe([&](int) { ++hits; }).AddTo(bag);
  s.OnNext(0);
  EXPECT_EQ(hits, 2);
  // Clear disposes what the bag holds but leaves it open, so the subscription added next is live.
  // Dispose ends that one and also closes the bag for good.
  bag.Clear();
  s.OnNext(0);
  EXPECT_EQ(hits, 2);
  bag.Add(s.Subscribe([&](int) { ++hits; }));
  bag.Dispose();
  bag.Add(s.Subscribe([&](int) { ++hits; }));  // disposed at once
  s.OnNext(0);
  EXPECT_EQ(hits, 2);
  EXPECT_EQ(s.ObserverCount(), 0u);
}

}  // namespace
