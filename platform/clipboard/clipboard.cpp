#include "platform/clipboard/clipboard.h"

#include <cstdlib>
#include <mutex>
#include <thread>

namespace vhplatform {

namespace {

struct CLIPBOARD {
    std::mutex lock;
    bool is_open = false;
    std::thread::id owner;
    char16_t* text = nullptr;
    CLIPBOARD_FAULTS faults;
};

CLIPBOARD& clipboard() {
    static CLIPBOARD* board = new CLIPBOARD();  // lives until the process ends
    return *board;
}

bool held_by_caller(const CLIPBOARD& board) { return board.is_open && board.owner == std::this_thread::get_id(); }

}  // namespace

bool open_clipboard() {
    CLIPBOARD& board = clipboard();
    std::lock_guard<std::mutex> guard(board.lock);
    if (board.faults.open) return false;
    if (board.is_open && board.owner != std::this_thread::get_id()) return false;
    board.is_open = true;
    board.owner = std::this_thread::get_id();
    return true;
}

bool close_clipboard() {
    CLIPBOARD& board = clipboard();
    std::lock_guard<std::mutex> guard(board.lock);
    if (!held_by_caller(board)) return false;
    board.is_open = false;
    board.owner = {};
    return !board.faults.close;
}

bool empty_clipboard() {
    CLIPBOARD& board = clipboard();
    std::lock_guard<std::mutex> guard(board.lock);
    if (!held_by_caller(board) || board.faults.empty) return false;
    std::free(board.text);
    board.text = nullptr;
    return true;
}

bool is_clipboard_unicode_text_available() {
    CLIPBOARD& board = clipboard();
    std::lock_guard<std::mutex> guard(board.lock);
    return board.text != nullptr;
}

const char16_t* get_clipboard_unicode_text() {
    CLIPBOARD& board = clipboard();
    std::lock_guard<std::mutex> guard(board.lock);
    return held_by_caller(board) ? board.text : nullptr;
}

char16_t* allocate_clipboard_block(size_t units) {
    if (units == 0) units = 1;
    return static_cast<char16_t*>(std::calloc(units, sizeof(char16_t)));
}

void free_clipboard_block(char16_t* block) { std::free(block); }

bool set_clipboard_unicode_text(char16_t* block) {
    CLIPBOARD& board = clipboard();
    std::lock_guard<std::mutex> guard(board.lock);
    if (!block || !held_by_caller(board) || board.faults.set) return false;
    std::free(board.text);
    board.text = block;
    return true;
}

void set_clipboard_faults(const CLIPBOARD_FAULTS& faults) {
    CLIPBOARD& board = clipboard();
    std::lock_guard<std::mutex> guard(board.lock);
    board.faults = faults;
}

}  // namespace vhplatform
