#include "platform/keyboard.h"

#include <deque>

namespace {
std::deque<int> queue;
}

bool kbhit() { return !queue.empty(); }

int getch() {
    if (queue.empty()) return 0;
    int code = queue.front();
    queue.pop_front();
    return code;
}

void push_key(int code) { queue.push_back(code); }

void push_extended_key(int scan) {
    queue.push_back(0);
    queue.push_back(scan);
}

void clear_keys() { queue.clear(); }
