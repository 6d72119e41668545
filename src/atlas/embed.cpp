// The place table (data/gen_atlas.cpp's output) as read-only data of the
// program: its pages are read from the executable only when first touched.
#ifndef LF_ATLAS_BLOB
#error "LF_ATLAS_BLOB names the generated table"
#endif

asm(".pushsection .rodata\n"
    ".balign 16\n"
    ".globl lf_atlas_blob\n"
    ".type lf_atlas_blob, @object\n"
    "lf_atlas_blob:\n"
    ".incbin \"" LF_ATLAS_BLOB
    "\"\n"
    ".globl lf_atlas_blob_end\n"
    "lf_atlas_blob_end:\n"
    ".byte 0\n"
    ".popsection\n");
