#pragma once

// The entry points of the fuzz harnesses, one per input surface. The
// libFuzzer programs (clang, `make fuzz`) and the corpus replay that runs in
// `make check` call the same functions, so an input that ever failed keeps
// being tried once it is in fuzz/corpus.
//
// An entry returns normally for every input; a broken promise (a bound
// exceeded, a word dropped without a word said, a round trip that does not
// hold) is reported by FuzzCheck, which aborts.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace qz::fuzz {

using Input = std::span<const std::uint8_t>;

// Bytes from a board in chunks through the ring, the receive loop and the
// packet interpreter. The first byte picks the connected model.
void ReceivePath(Input input);
// An Intel HEX file imported whole, and again in small read blocks; both
// imports must agree. The first two bytes pick the memory layout and block.
void HexImport(Input input);
// The bootloader's query and extended query replies (64 bytes each) as the
// upgrade takes them: device information texts and the memory image layout.
void BootReplies(Input input);
// A script file loaded, saved, loaded and saved again by one model's editor:
// nothing lost without a report, and the second round trip changes nothing.
void ScriptFileQuarn1(Input input);
void ScriptFileQuarn2(Input input);
void ScriptFileQuarn3(Input input);
void ScriptFileGlenk1(Input input);
void ScriptFileGlenk2(Input input);
// A settings file read, then "HEX File Dir" stored: nothing else changes.
void SettingsFile(Input input);
// A serial-number list drawn from twice: numbers are never handed out twice,
// a refused draw changes nothing, a good one keeps every other entry.
void SerialNumberList(Input input);

struct Target {
    std::string_view name;
    void (*run)(Input);
    std::size_t maxLength;  // the largest input worth trying
};

std::span<const Target> Targets();
const Target* FindTarget(std::string_view name);

}  // namespace qz::fuzz
