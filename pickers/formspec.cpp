/*
 * Builds one control-table row by copying each argument, position, size, caption, parent and tab
 * index, into the matching field of a fresh Control and returning it.
 */
#include "pickers/formspec.h"

namespace pickers {

platform::forms::Control controlRow(const QString& name, platform::forms::Kind kind, int left, int top,
                                    int width, int height, const QString& caption, const QString& parent,
                                    int tabIndex) {
  platform::forms::Control c;
  c.name = name;
  c.kind = kind;
  c.left = left;
  c.top = top;
  c.width = width;
  c.height = height;
  c.caption = caption;
  c.parent = parent;
  c.tabIndex = tabIndex;
  return c;
}

}  // namespace pickers
