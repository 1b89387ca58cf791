// Screen readers see the graph window's canvas as a list whose items are
// the drawn vertices, each named by its number and said to be "On the
// path" when it is; the list's description is the path text. Items are
// made on demand, for the vertices a reader asks about.
#pragma once

namespace velorn {

// Registers the factory that gives the graph canvas its list interface.
// Safe to call more than once.
void installGraphAccessibility();

}  // namespace velorn
