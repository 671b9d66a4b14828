/*
 * Holds the one queue of key codes that window events and scripts append to and getch takes from
 * the front. When it is empty, a wait either has the script type a key or serves the window until
 * one arrives. Once the keyboard is detached, reads and polls ignore the queue.
 */
#include "platform/keyboard.h"

#include <algorithm>
#include <deque>

#include "platform/key_script.h"
#include "platform/pacing.h"
#include "platform/snapshots.h"
#include "platform/surface.h"

namespace quarvel {

namespace {

std::deque<int> queue;
unsigned kbhit_calls = 0;
bool detached = false;
const char* wait_name = nullptr;

// kbhit serves the window once every this many calls, which keeps its
// average cost to a counter and a queue test.
constexpr unsigned kServeEvery = 256;

bool keys_from_window() {
    return current_presenter() != nullptr;
}

// The queue must not be empty: front and pop_front are undefined on an empty deque.
int pop_key() {
    int code = queue.front();
    queue.pop_front();
    return code;
}

}  // namespace

bool kbhit() {
    if (++kbhit_calls % kServeEvery == 0) serve_window();
    return !detached && !queue.empty();
}

int getch() {
    if (detached) return key::Space;
    refresh_window();
    if (queue.empty()) {
        write_wait_snapshot();
        // type_scripted_key queues at least one code or ends the program, so pop_key below has
        // something to take.
        if (keys_scripted(keys_from_window())) {
            type_scripted_key();
        } else {
            while (queue.empty()) pause_for(5);
        }
    }
    return pop_key();
}

bool wait_poll() {
    if (detached) return false;
    pace_waiting_poll();
    serve_window();
    if (queue.empty() && keys_scripted(keys_from_window())) {
        write_wait_snapshot();
        type_scripted_key();
    }
    return !queue.empty();
}

PollsWaited wait_polls(int polls) {
    // All the polls pass at once; max keeps the count at 1 or more when zero or fewer are asked
    // for.
    if (detached) return {std::max(polls, 1), false};
    if (polls <= 1 || keys_scripted(keys_from_window())) return {1, wait_poll()};
    const int passed = pace_waiting_polls(polls, [] { return !queue.empty(); });
    return {passed, !queue.empty()};
}

// Keeps the pointer, not a copy, so the name must outlive this object.
KeyWait::KeyWait(const char* name) : previous_(wait_name) {
    wait_name = name;
}

KeyWait::~KeyWait() {
    wait_name = previous_;
}

const char* current_wait_name() {
    return wait_name ? wait_name : "an unnamed wait";
}

void push_key(int code) {
    queue.push_back(code);
}

void push_extended_key(int scan) {
    queue.push_back(0);
    queue.push_back(scan);
}

void clear_keys() {
    queue.clear();
}

void detach_keyboard() {
    detached = true;
}

void reset_keyboard() {
    queue.clear();
    kbhit_calls = 0;
    detached = false;
    clear_key_script();
    set_snapshot_directory("", nullptr);
    reset_pacing();
}

}  // namespace quarvel
