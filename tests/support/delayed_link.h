#pragma once
// The link between two clients of one test, on one stepped clock: a message sent now reaches
// its client after the way's delay, and never overtakes an earlier one on the same way (as the
// relay delivers). The test steps the frame loop and delivers what is due after each frame.
#include <algorithm>
#include <deque>
#include <functional>
#include <utility>

template <class Client>
class DelayedLink {
 public:
  void Post(Client* to, double at, std::function<void(Client&)> deliver) {
    for (const InFlight& f : flight_)
      if (f.to == to) at = std::max(at, f.at);
    flight_.push_back({to, std::move(deliver), at});
    std::stable_sort(flight_.begin(), flight_.end(), [](const InFlight& a, const InFlight& b) { return a.at < b.at; });
  }
  // Delivers, in order, every message due by `now` (what a delivery sends may be due too).
  void DeliverDue(double now) {
    while (!flight_.empty() && flight_.front().at <= now + 1e-9) {
      InFlight f = std::move(flight_.front());
      flight_.pop_front();
      f.deliver(*f.to);
    }
  }

 private:
  struct InFlight {
    Client* to;
    std::function<void(Client&)> deliver;
    double at;
  };
  std::deque<InFlight> flight_;
};
