// Headers that the image routines include; compiled once for the imaging layer.
#pragma once
#ifdef __cplusplus
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>
#endif
