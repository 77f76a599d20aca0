/*
 * Creates settings variables. Each CVar record, followed by its element storage, is taken from a
 * fixed-size bump heap and registered by name in a string table, which GetCVar and DumpToLog read.
 * Nothing is removed; records last as long as the settings object and its heap.
 */
#include "orvix/core/settings.h"

#include <cstring>

namespace Orvix {

namespace {

// Variables follow each other in the cvar heap; storage is rounded up so the
// next record starts on a pointer boundary.
unsigned AlignedStorageBytes(int count) {
  // Every type reserves 4 bytes per element, strings included. For example, count 3 gives 12
  // bytes, rounded up to 16 where alignof(CVar) is 8.
  const unsigned bytes = static_cast<unsigned>(count) * 4u;
  constexpr unsigned alignment = alignof(CVar);
  return (bytes + alignment - 1) / alignment * alignment;
}

void DumpOne(const char* name, void* value, void*) {
  COrvixLogger& log = CSingleton<COrvixLogger>::Instance();
  const CVar* cvar = static_cast<const CVar*>(value);
  switch (cvar->type) {
    case CVAR_INT: {
      const int32_t* ints = static_cast<const int32_t*>(cvar->data);
      // A single element, or a count below 1, prints on one line without an index.
      if (cvar->count <= 1) {
        log.Log("CVAR:\t%s = %d", name, ints[0]);
      } else {
        log.Log("CVAR:\t%s [0] = %d", name, ints[0]);
        for (int j = 1; j < cvar->count; ++j)
          log.Log("\t%s [%d] = %f", name, j, static_cast<double>(ints[j]));
      }
      break;
    }
    case CVAR_FLOAT: {
      const float* floats = static_cast<const float*>(cvar->data);
      if (cvar->count <= 1) {
        log.Log("CVAR:\t%s = %f", name, static_cast<double>(floats[0]));
      } else {
        log.Log("CVAR:\t%s [0] = %f", name, static_cast<double>(floats[0]));
        for (int j = 1; j < cvar->count; ++j)
          log.Log("\t%s [%d] = %f", name, j, static_cast<double>(floats[j]));
      }
      break;
    }
    case CVAR_STRING: {
      // SetString may fill the whole capacity without a terminator.
      const char* text = static_cast<const char*>(cvar->data);
      // strnlen stops at the capacity and %.*s prints only that many characters, so a string
      // filled to capacity is not read past its storage.
      const int length = static_cast<int>(strnlen(text, static_cast<size_t>(cvar->count)));
      log.Log("CVAR:\t%s (%d/%d) = \"%.*s\"", name, length, cvar->count, length, text);
      break;
    }
    default:
      // An unknown type prints nothing, not even the blank line.
      return;
  }
  log.Log("%s", "");  // the empty line after each variable
}

}  // namespace

// m_names is declared before m_heap and so is built first.
EngineSettings::EngineSettings() : m_names(kNameKeyLength), m_heap(kHeapBytes, "cvar heap") {}

// Frees the table's entries and name copies; the CVar records live in m_heap and are freed with
// its pool.
EngineSettings::~EngineSettings() { m_names.Clear(); }

CVar* EngineSettings::NewCVar(const char* name, CVarType type, int count) {
  COrvixLogger& log = CSingleton<COrvixLogger>::Instance();
  // The name is checked against the table's own key limit so that Insert below cannot refuse it
  // after heap bytes are spent.
  if (name == nullptr || std::strlen(name) >= kNameKeyLength) {
    log.Log("EngineSettings::NewCVar: name \"%s\" is longer than %u characters", name ? name : "",
            kNameKeyLength - 1);
    return nullptr;
  }
  // Checked before allocating, so a duplicate name spends no heap space.
  if (m_names.Contains(name)) {
    log.Log("CVAR \"%s\" already defined", name);
    return nullptr;
  }
  // The upper bound kHeapBytes / 4 (524288) keeps count * 4 within the heap size, so the byte
  // count cannot overflow.
  if (count < 1 || count > static_cast<int>(kHeapBytes / 4)) {
    log.Log("EngineSettings::NewCVar: \"%s\" has an invalid element count %d", name, count);
    return nullptr;
  }
  // The record comes first and its storage right after it. sizeof(CVar) is a multiple of its
  // alignment, so the storage begins aligned.
  CVar* cvar = static_cast<CVar*>(m_heap.Alloc(sizeof(CVar)));
  if (cvar == nullptr) return nullptr;
  // The storage is not filled here; it reads as zero because the pool was zeroed when the heap was
  // made and this class never clears it.
  void* storage = m_heap.Alloc(AlignedStorageBytes(count));
  if (storage == nullptr) return nullptr;

  cvar->data = storage;
  cvar->count = count;
  cvar->type = type;
  // Cannot fail: the name's length and uniqueness were checked above.
  m_names.Insert(name, cvar);
  return cvar;
}

CVar* EngineSettings::GetCVar(const char* name) const { return static_cast<CVar*>(m_names.Lookup(name)); }

// Visits entries by bucket and then by insertion order, not in overall declaration order.
void EngineSettings::DumpToLog() const { m_names.ForEach(DumpOne, nullptr); }

}  // namespace Orvix
