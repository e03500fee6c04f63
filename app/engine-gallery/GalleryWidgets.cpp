#include "app/engine-gallery/GalleryWidgets.h"

void BuildGalleryWidgets(hm::World&) {}
