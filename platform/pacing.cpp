/*
 * Keeps the window served and makes waits take real time on the steady clock. Single polls sleep
 * to a running deadline, while a batch of polls sleeps on the window's events. The times of the
 * last pump and refresh and the deadline are shared, so each kind of wait carries on from the one
 * before.
 */
#include "platform/pacing.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/surface.h"

namespace quarvel {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kPumpInterval = 2ms;
constexpr auto kRefreshInterval = std::chrono::microseconds(16667);
constexpr auto kWaitingPoll = 100us;
// Polls that fall this far behind their pace (the program worked in between)
// start a new pace instead of catching up.
constexpr auto kPaceSlack = 20ms;

Clock::time_point last_pump;
Clock::time_point last_refresh;
Clock::time_point poll_deadline;

}  // namespace

void serve_window() {
    Presenter* presenter = current_presenter();
    if (!presenter) return;
    const auto now = Clock::now();
    if (now - last_pump >= kPumpInterval) {
        presenter->pump_events();
        last_pump = now;
    }
    if (surface_dirty() && now - last_refresh >= kRefreshInterval) {
        presenter->refresh(surface_view());
        last_refresh = now;
    }
}

void refresh_window() {
    Presenter* presenter = current_presenter();
    if (!presenter || !surface_dirty()) return;
    presenter->refresh(surface_view());
    last_refresh = Clock::now();
}

void pace_waiting_poll() {
    if (!current_presenter()) return;
    const auto now = Clock::now();
    // A poll 5 ms late keeps its old deadline, and the next ones skip sleeping until they catch
    // up; one 30 ms late starts afresh.
    if (poll_deadline < now - kPaceSlack) poll_deadline = now;
    // Sleeping to a running deadline keeps the average at one poll period even
    // though each sleep overshoots a little.
    poll_deadline += kWaitingPoll;
    if (poll_deadline > now) std::this_thread::sleep_until(poll_deadline);
}

int pace_waiting_polls(int polls, bool (*key_waiting)()) {
    Presenter* presenter = current_presenter();
    if (!presenter) return 1;
    const auto start = Clock::now();
    const auto end = start + polls * kWaitingPoll;
    for (;;) {
        refresh_window();
        const auto now = Clock::now();
        if (key_waiting() || now >= end) {
            // After oversleeping, the deadline stays at the planned end, so later single polls can
            // make up the excess.
            poll_deadline = std::min(now, end);
            last_pump = now;
            // Counts the poll in progress: a key after 250 us gives 2 + 1 = 3. At the end of 10
            // polls the sum is 11, hence the cap.
            const auto passed = (now - start) / kWaitingPoll + 1;
            return static_cast<int>(std::min<decltype(passed)>(passed, polls));
        }
        // Rounded up, since a rest under 1 ms would become a wait of 0 and the loop would spin.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - now);
        presenter->wait_events(static_cast<int>(left.count()));
    }
}

void pause_for(unsigned ms) {
    if (!current_presenter()) return;
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        serve_window();
        const auto now = Clock::now();
        if (now >= end) return;
        // Short slices keep the window served during a long pause.
        std::this_thread::sleep_for(std::min<Clock::duration>(end - now, 5ms));
    }
}

void reset_pacing() {
    last_pump = {};
    last_refresh = {};
    poll_deadline = {};
}

}  // namespace quarvel
