#pragma once
// A record with every kind of field the stored records use, for the record fuzzers.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/RecordError.h"
#include "engine/util/EnumNames.h"

namespace fuzz {

enum class Kind { Normal, Hard, Endless };

struct Part {
    std::string name;
    int level = 0;
    std::vector<float> factors;
    template <class V> void ObjectFields(V& v) { v("name", name); }
    template <class V> void Fields(V& v) {
        v("level", level);
        v("factors", factors);
    }
};

struct Record {
    int Count = 0;
    int64_t Big = 0;
    unsigned Flags = 0;
    float Ratio = 0;
    bool Open = false;
    std::string Title;
    Kind Mode = Kind::Normal;
    std::optional<std::string> Id;
    std::vector<std::string> Slots;
    std::vector<int> Costs;
    std::shared_ptr<Part> Main;
    std::vector<Part> Parts;
    template <class V> void Fields(V& v) {
        v("Count", Count);
        v("Big", Big);
        v("Flags", Flags);
        v("Ratio", Ratio);
        v("Open", Open);
        v("Title", Title);
        v("Mode", Mode);
        v("Id", Id);
        v("Slots", Slots);
        v("Costs", Costs);
        v("Main", Main);
        v("Parts", Parts);
    }
};

// The XML form may hold empty list entries; the JSON form may not.
struct XmlRecord : Record {
    std::vector<std::optional<std::string>> Notes;
    template <class V> void Fields(V& v) {
        Record::Fields(v);
        v("Notes", Notes);
    }
};

} // namespace fuzz

template <> struct engine::EnumNames<fuzz::Kind> {
    static constexpr engine::EnumName<fuzz::Kind> values[] = {
        {fuzz::Kind::Normal, "Normal"}, {fuzz::Kind::Hard, "Hard"}, {fuzz::Kind::Endless, "Endless"}};
};

namespace fuzz {

// The read-write-read property both record forms must keep: any text either fails to read,
// or reads into a record that writes, and what it writes reads back to the same text.
template <class R, class Read, class Write> int ReadWriteRead(const std::string& text, Read read, Write write) {
    R first;
    try {
        read(text, first);
    } catch (const engine::RecordError&) {
        return 0;
    }
    std::string written;
    try {
        written = write(first);
    } catch (const engine::RecordError& e) {
        std::fprintf(stderr, "a record that reads cannot be written: %s\n", e.what());
        std::abort();
    }
    try {
        R second;
        read(written, second);
        if (write(second) != written) {
            std::fprintf(stderr, "written text reads back differently:\n%s\n", written.c_str());
            std::abort();
        }
    } catch (const engine::RecordError& e) {
        std::fprintf(stderr, "written text does not read back: %s\n%s\n", e.what(), written.c_str());
        std::abort();
    }
    return 0;
}

} // namespace fuzz
