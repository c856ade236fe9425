// The implementations of the stb headers the engine uses, for the web page
// and the Android library (on the desktop they come from Debian's libstb). The rectangle packer comes before the font
// reader, which otherwise brings a packer of its own. The picture decoder
// reads only the two formats the game ships (engine/picture_check.h).
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
