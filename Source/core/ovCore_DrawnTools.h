#pragma once

class ovImage;
class ovMTBase;

// The tool a user draws with the mouse. It lies on the image's item from the first moment, so
// that it is shown and gets the pointer, but it is one of the image's tools only once drawn:
// until then no inspection, table, reply, export, statistic or template copy sees it, and a
// cancelled drawing leaves no trace.
namespace ovDrawnTools {
// A tool of the type begun on the image (the image manager's per-image limit holds); null when
// it cannot be made.
ovMTBase* begin(ovImage* image, int typeId);
// The drawing has ended: the tool joins its image's tools (with an ID no other tool took
// meanwhile) and the image manager announces it.
void admit(ovMTBase* mt);
} // namespace ovDrawnTools
