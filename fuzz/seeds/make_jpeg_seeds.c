/* Writes the hand-made JPEG seeds through libjpeg: one file per coding feature the decoder must
 * survive (progressive, CMYK and YCCK with Adobe markers, grey, restart markers, arithmetic
 * coding, subsampling, odd sizes, cut short).
 *   cc -o /tmp/make_jpeg_seeds fuzz/seeds/make_jpeg_seeds.c -ljpeg && /tmp/make_jpeg_seeds fuzz/seeds/jpeg
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <jpeglib.h>

struct Seed {
  const char* name;
  int width, height;
  J_COLOR_SPACE in;       /* colour space of the rows written */
  J_COLOR_SPACE stored;   /* colour space in the file */
  int progressive, arithmetic, restart, optimize, quality, h_samp, keep; /* keep: bytes kept, 0 = all */
};

static const struct Seed kSeeds[] = {
    {"baseline.jpg", 16, 16, JCS_RGB, JCS_YCbCr, 0, 0, 0, 0, 75, 2, 0},
    {"odd-size.jpg", 17, 5, JCS_RGB, JCS_YCbCr, 0, 0, 0, 1, 90, 2, 0},
    {"no-subsampling.jpg", 9, 9, JCS_RGB, JCS_YCbCr, 0, 0, 0, 0, 100, 1, 0},
    {"rgb-stored.jpg", 8, 8, JCS_RGB, JCS_RGB, 0, 0, 0, 0, 80, 1, 0},
    {"gray.jpg", 12, 7, JCS_GRAYSCALE, JCS_GRAYSCALE, 0, 0, 0, 0, 60, 1, 0},
    {"progressive.jpg", 24, 16, JCS_RGB, JCS_YCbCr, 1, 0, 0, 0, 75, 2, 0},
    {"progressive-gray.jpg", 16, 16, JCS_GRAYSCALE, JCS_GRAYSCALE, 1, 0, 0, 0, 75, 1, 0},
    {"progressive-cut.jpg", 32, 32, JCS_RGB, JCS_YCbCr, 1, 0, 0, 0, 75, 2, 300},
    {"cmyk.jpg", 8, 8, JCS_CMYK, JCS_CMYK, 0, 0, 0, 0, 75, 1, 0},
    {"ycck.jpg", 16, 8, JCS_CMYK, JCS_YCCK, 0, 0, 0, 0, 75, 2, 0},
    {"cmyk-progressive.jpg", 8, 8, JCS_CMYK, JCS_CMYK, 1, 0, 0, 0, 75, 1, 0},
    {"restart.jpg", 32, 16, JCS_RGB, JCS_YCbCr, 0, 0, 1, 0, 75, 2, 0},
    {"arithmetic.jpg", 16, 16, JCS_RGB, JCS_YCbCr, 0, 1, 0, 0, 75, 2, 0},
    {"arithmetic-progressive.jpg", 16, 16, JCS_RGB, JCS_YCbCr, 1, 1, 0, 0, 75, 2, 0},
    {"cut-after-header.jpg", 64, 64, JCS_RGB, JCS_YCbCr, 0, 0, 0, 0, 75, 2, 700},
};

static void WriteSeed(const char* folder, const struct Seed* s) {
  struct jpeg_compress_struct c;
  struct jpeg_error_mgr err;
  unsigned char* data = NULL;
  unsigned long size = 0;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  jpeg_mem_dest(&c, &data, &size);
  c.image_width = s->width;
  c.image_height = s->height;
  c.in_color_space = s->in;
  c.input_components = s->in == JCS_GRAYSCALE ? 1 : s->in == JCS_CMYK ? 4 : 3;
  jpeg_set_defaults(&c);
  jpeg_set_colorspace(&c, s->stored);
  jpeg_set_quality(&c, s->quality, TRUE);
  if (c.num_components > 1) {
    c.comp_info[0].h_samp_factor = s->h_samp;
    c.comp_info[0].v_samp_factor = s->h_samp;
  }
  if (s->progressive) jpeg_simple_progression(&c);
  c.arith_code = s->arithmetic;
  c.restart_in_rows = s->restart;
  c.optimize_coding = s->optimize;
  jpeg_start_compress(&c, TRUE);
  unsigned char row[64 * 4];
  while (c.next_scanline < c.image_height) {
    for (int x = 0; x < s->width * c.input_components; ++x)
      row[x] = (unsigned char)((x * 37 + c.next_scanline * 11) ^ (x % 5 == 0 ? 0xFF : 0));
    JSAMPROW rows[1] = {row};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);

  char path[4096];
  snprintf(path, sizeof path, "%s/%s", folder, s->name);
  FILE* f = fopen(path, "wb");
  if (!f) { perror(path); exit(1); }
  fwrite(data, 1, s->keep && s->keep < (int)size ? (unsigned long)s->keep : size, f);
  fclose(f);
  free(data);
}

int main(int argc, char** argv) {
  if (argc != 2) { fprintf(stderr, "usage: %s FOLDER\n", argv[0]); return 2; }
  for (size_t i = 0; i < sizeof kSeeds / sizeof kSeeds[0]; ++i) WriteSeed(argv[1], &kSeeds[i]);
  return 0;
}
