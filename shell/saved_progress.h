#pragma once
// The player's progress kept across processes, through the engine's storage
// service: the completion flags and the hint stock (cases/progress.h) are
// read back when the game launches, before the title starts, and stored
// whenever they change.
//
// When: the game changes them only inside the shell's entries (a touch, a
// frame's timers and actions). Each entry of shell/native.h ends by comparing
// them with what it last handed over and, if they differ, hands the new state
// to the writer: a thread of its own that stores the latest state it was
// given (a state given while another waits takes its place), so no frame and
// no touch waits for the disk. A pause, the app's end and the Back key that
// ends the game wait until everything handed over is stored
// (finish_stores()): an app may be killed once it is paused.
//
// How: a store holds the record (no other window's store comes between),
// reads it, and writes what it holds merged with the state (a case complete
// in either stays complete, the hint stock is the lower), so a second window
// or tab never erases what the first one earned. Lines of the record this
// game does not know are written back as they were.
//
// Never over what could not be read: a record that cannot be used (damaged,
// not a record at all) is moved aside, to "NAME.unreadable-DATE" beside it,
// before anything is stored, and the player is told where. A record the game
// may not read (no permission, an I/O error) or one a later version of the
// game wrote is left as it is: the game plays with its progress in memory
// only, and says so.
//
// Memory only, as ever, while the services have no storage installed (the
// scripted mode, the demo and the bot unless asked; the tests). A store that
// fails (a full disk, a quota) is told once and tried again at the next
// change and when the app goes to the background.

#include <functional>
#include <string>

namespace shell {

struct ProgressOptions {
    // The name the record is kept under in the storage service.
    std::string name = "progress.txt";
    // Not read at launch: the game starts afresh and its first change replaces the record.
    bool fresh = false;
    // Tells the player what became of the record when it is not as it should
    // be (moved aside, left alone, not stored), in a sentence of its own; the
    // log has the same line in any case. The desktop prints it on stderr,
    // the web page shows it.
    std::function<void(const std::string&)> tell_player;
};

// Set by a host before the first native init.
void set_progress_options(const ProgressOptions& options);

// A storage service on the files of `folder` (the Android app's private files
// folder), put into the services in force. Only before the first launch: a
// storage that came later could write a fresh game over a record the launch
// never read, so it is refused then (with a log line). Returns whether it was
// installed.
bool keep_progress_in(const std::string& folder);

// Called by the shell's entries, on the render thread.
void restore_progress();  // at the launch, before the title
void store_progress();    // at the end of every entry: a change goes to the writer
void finish_stores();     // a pause, the app's end: a failed store tried again, and every store done

// Where stores run. By default on the writer thread (where no thread can be
// made, in the entry itself). A host without threads (the web page) gives a
// function that is called whenever a store waits and that has
// run_waiting_store() called soon, from its own event loop; finish_stores()
// then runs it at once.
void set_store_scheduler(std::function<void()> soon);
void run_waiting_store();

}  // namespace shell
