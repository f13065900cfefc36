// The template lock as every change of a template checks it where the change is made.
#pragma once

class ovImage;

namespace ovTemplateLock {
// True, with "Template is Locked." logged, when the image is a template and no administrator is
// logged in. A change refused here (a template's tools, its calibration) leaves the template in
// memory as its file holds it, so that an inspection never uses what could not be saved.
bool refuse(const ovImage* image);
// The same question without the log line: the image is a template and no administrator is
// logged in.
bool isLocked(const ovImage* image);
} // namespace ovTemplateLock
