#pragma once
// The player's progress kept across processes, through the engine's storage
// service: the completion flags and the hint stock (cases/progress.h) are
// read back when the game launches, before the title starts, and written
// whenever they change.
//
// When: the game changes them only inside the shell's entries (a touch, a
// frame's timers and actions). Each entry of shell/native.h ends by comparing
// them with what was last written and, if they differ, writes the record
// there and then, synchronously, before the entry returns to the host. So a
// change is on the disk before the host gets control back (before the frame
// that shows a solved banner is even presented), and the game code that
// changes them stays plain assignments to the globals.
//
// Memory only, as ever, while the services have no storage installed (the
// scripted mode, the demo and the bot unless asked; the tests). A record that
// is missing or bad leaves the game fresh, with one log line, and the first
// change writes a good one over it. A write that fails is logged once and
// tried again at the next change and when the app goes to the background.

#include <string>

namespace shell {

struct ProgressOptions {
    // The name the record is kept under in the storage service.
    std::string name = "progress.txt";
    // Not read at launch: the game starts afresh and its first change replaces the record.
    bool fresh = false;
};

// Set by a host before the first native init.
void set_progress_options(const ProgressOptions& options);

// A storage service on the files of `folder` (the Android app's private files
// folder), put into the services in force. Only before the first launch: a
// storage that came later could write a fresh game over a record the launch
// never read, so it is refused then (with a log line). Returns whether it was
// installed.
bool keep_progress_in(const std::string& folder);

// Called by the shell's entries.
void restore_progress();          // at the launch, before the title
void store_progress();            // at the end of every entry, if changed
void store_progress_if_failed();  // before the app goes to the background

}  // namespace shell
