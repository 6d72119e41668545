// One front end under test, driven the way its user drives it: keys by name,
// the pointer on a cell, the request to end the run. The conformance suite
// runs every behaviour against each harness.
#pragma once
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/frontend.h"
#include "platform/keys.h"

class FrontendHarness {
 public:
  virtual ~FrontendHarness() = default;
  virtual PcFrontend& fe() = 0;
  // Input as the front end's user gives it; it reaches the PC at the next
  // deliver().
  virtual void press(PcKey key, int mods) = 0;
  virtual void type(char32_t ch, int mods) = 0;
  virtual void pointer_at(int col, int row) = 0;
  virtual void click(int driver_button) = 0;  // press and release: 0 left, 1 right, 2 middle
  virtual void request_shutdown() = 0;        // the user closed the terminal or window
  // Lets what was given reach the PC (waits for it where input is real).
  virtual void deliver() = 0;
  // Whether the screen was shown since the last call.
  virtual bool shown() = 0;
  virtual int bells() = 0;
  // Sleeps and waits take real time (the headless front end only counts them).
  virtual bool real_time() const = 0;
  virtual int64_t slept_ms() = 0;  // headless: the sleeps counted
};

struct HarnessMaker {
  std::string name;
  // Null with a reason in skip when the front end cannot run here.
  std::function<std::unique_ptr<FrontendHarness>(std::string& skip)> make;
};
inline void PrintTo(const HarnessMaker& m, std::ostream* os) { *os << m.name; }
std::vector<HarnessMaker> harness_makers();
