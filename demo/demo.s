| TALUVEN demo cartridge: the 68000 side.
|
| One screen that touches every part of the console, the same way on every run:
|  - plane B: a checkerboard over the backdrop, waving line by line (per-line H-scroll table,
|    sent by 68000-to-VRAM DMA every frame) and drifting right;
|  - plane A: diamonds (some drawn from a tile made by VRAM copy) scrolling left and down, and a
|    high-priority band that stays bright under shadow/highlight;
|  - raster bars: the H-interrupt rewrites the checker's colour on every line (the renderer
|    shows them in line mode; frame mode and the backdrop keep line 0's colours);
|  - a window band at the bottom with the boot count kept in backup RAM, the frame count and
|    the pad byte;
|  - sprites: the player ball (moved by the pad, recoloured while A, B, C or START is held,
|    which also shifts the raster bars), shadow and highlight operator sprites, a masking sprite
|    that hides the lines it shares with the sprite before it, and a line of 24 two-cell
|    sprites, more than the 40 cells a line holds;
|  - sound: the Z80 driver (sound_driver.z80) plays FM, PSG and DAC.

        .equ VDP_DATA,      0xC00000
        .equ VDP_CTRL,      0xC00004
        .equ PSG_PORT,      0xC00011
        .equ Z80_RAM,       0xA00000
        .equ Z80_BUSREQ,    0xA11100
        .equ Z80_RESET,     0xA11200
        .equ IO_VERSION,    0xA10001
        .equ PAD1_DATA,     0xA10003
        .equ PAD1_CTRL,     0xA10009
        .equ TMSS,          0xA14000
        .equ SRAM_CTRL,     0xA130F1
        .equ SRAM,          0x200001    | odd bytes: 'T', 'L', count high, count low

| Work RAM.
        .equ RAM,           0xFF0000
        .equ vblankFlag,    RAM + 0x00  | word
        .equ frameCounter,  RAM + 0x02  | long
        .equ frameLow,      RAM + 0x04  | its low word
        .equ hintLine,      RAM + 0x06  | word
        .equ padNow,        RAM + 0x08  | word; low byte SACBRLDU, 1 = pressed
        .equ playerX,       RAM + 0x0A
        .equ playerY,       RAM + 0x0C
        .equ bootCount,     RAM + 0x0E
        .equ rasterBase,    RAM + 0x10  | 0, or 32 while a button is held
        .equ statusBuffer,  RAM + 0x20  | 12 window entries
        .equ satBuffer,     RAM + 0x100 | 30 sprites
        .equ hscrollBuffer, RAM + 0x400 | 224 lines x (plane A, plane B)
        .equ fontBuffer,    RAM + 0x800 | 17 expanded glyphs

| VRAM layout.
        .equ VRAM_FONT,     0x0400      | tiles 32-48
        .equ VRAM_COPY,     0x0260      | tile 19, copied from tile 2
        .equ VRAM_SAT,      0xA800
        .equ VRAM_HSCROLL,  0xAC00
        .equ VRAM_WINDOW,   0xB000
        .equ VRAM_PLANE_A,  0xC000
        .equ VRAM_PLANE_B,  0xE000

        .equ SPRITE_COUNT,  30
        .equ TILE_COUNT,    19
        .equ GLYPH_COUNT,   17
        .equ BLANK_ENTRY,   0xC030      | the blank glyph, palette 2, high priority
        .equ DIGIT_ENTRY,   0xC020

| VDP commands: VRAM write (CD 1), CRAM write (CD 3), VSRAM write (CD 5), VRAM copy (CD 0x30);
| 0x80 in the second word starts a DMA. ('|' starts a comment here, so fields are added.)
        .macro VRAM_WRITE name, addr, dma
        .equ \name, 0x40000000 + (((\addr) & 0x3FFF) << 16) + ((\addr) >> 14) + (\dma)
        .endm
        VRAM_WRITE CMD_TILES,   0x0000, 0x80
        VRAM_WRITE CMD_FONT,    VRAM_FONT, 0x80
        VRAM_WRITE CMD_SAT,     VRAM_SAT, 0x80
        VRAM_WRITE CMD_HSCROLL, VRAM_HSCROLL, 0x80
        VRAM_WRITE CMD_PLANE_A, VRAM_PLANE_A, 0
        VRAM_WRITE CMD_PLANE_B, VRAM_PLANE_B, 0
        VRAM_WRITE CMD_WINDOW,  VRAM_WINDOW + 25 * 128, 0
        VRAM_WRITE CMD_STATUS,  VRAM_WINDOW + 26 * 128 + 2 * 2, 0
        .equ CMD_FILL,      0x40000080
        .equ CMD_CRAM_DMA,  0xC0000080
        .equ CMD_CRAM_1,    0xC0020000      | colour 1 of palette 0: the checker
        .equ CMD_VSRAM_0,   0x40000010
        .equ CMD_COPY,      ((VRAM_COPY & 0x3FFF) << 16) + 0xC0

        .text
| --- vectors ----------------------------------------------------------------------------------
vectors:
        .long   0x00FFFE00              | initial stack
        .long   start
        .rept   26
        .long   fault                   | processor exceptions, spurious, levels 1-3
        .endr
        .long   hblank                  | level 4: H-interrupt
        .long   fault
        .long   vblank                  | level 6: V-interrupt
        .long   fault
        .rept   32
        .long   fault                   | traps and reserved
        .endr

| --- cartridge header -------------------------------------------------------------------------
        .ascii  "SEGA MEGA DRIVE "
        .ascii  "(C)TLVN 2026.JAN"
        .ascii  "TALUVEN DEMO CARTRIDGE                          "
        .ascii  "TALUVEN DEMO CARTRIDGE                          "
        .ascii  "GM 00000000-00"
        .word   0x0000                  | checksum
        .ascii  "J               "     | I/O: joypad
        .long   0x000000, rom_end - 1
        .long   0xFF0000, 0xFFFFFF
        .ascii  "RA"                    | backup RAM: present, odd bytes,
        .byte   0xF8, 0x20
        .long   0x200001, 0x2003FF      | 512 bytes past the ROM
        .ascii  "            "
        .ascii  "                                        "
        .ascii  "JUE             "
        .if     . - vectors - 0x200
        .error  "the header must end at 0x200"
        .endif

| --- start-up ---------------------------------------------------------------------------------
start:
        move.w  #0x2700, sr
        move.b  IO_VERSION, d0          | consoles with TMSS want the word 'SEGA'
        andi.b  #0x0F, d0
        beq.s   1f
        move.l  #0x53454741, TMSS
1:
        lea     RAM, a0                 | clear work RAM
        move.w  #0x3FFF, d0
        moveq   #0, d1
2:      move.l  d1, (a0)+
        dbra    d0, 2b

        bsr     load_z80
        bsr     init_vdp
        bsr     count_boot

        move.w  #60, playerX
        move.w  #120, playerY
        move.b  #0x40, PAD1_CTRL        | TH is an output
        move.b  #0x40, PAD1_DATA

        move.w  #0x8174, VDP_CTRL       | display, V-interrupt, DMA, mode 5
        move.w  #0x2000, sr             | interrupts on

main_loop:
        bsr     wait_vblank
        bsr     read_pad
        bsr     move_player
        bsr     build_sat
        bsr     build_hscroll
        bsr     build_status
        bra.s   main_loop

fault:
        bra.s   fault

| --- Z80 --------------------------------------------------------------------------------------
load_z80:
        move.w  #0x0100, Z80_BUSREQ
        move.w  #0x0100, Z80_RESET
1:      btst    #0, Z80_BUSREQ          | 0 once the bus is ours
        bne.s   1b
        lea     z80_driver, a0
        lea     Z80_RAM, a1
        move.w  #z80_driver_end - z80_driver - 1, d0
2:      move.b  (a0)+, (a1)+
        dbra    d0, 2b
        lea     PSG_PORT, a0            | PSG silent until the driver runs
        move.b  #0x9F, (a0)
        move.b  #0xBF, (a0)
        move.b  #0xDF, (a0)
        move.b  #0xFF, (a0)
        move.w  #0x0000, Z80_RESET      | pulse reset, then let the Z80 run
        moveq   #31, d0
3:      dbra    d0, 3b
        move.w  #0x0100, Z80_RESET
        move.w  #0x0000, Z80_BUSREQ
        rts

| --- backup RAM: the boot counter -------------------------------------------------------------
count_boot:
        move.b  #1, SRAM_CTRL           | map the backup RAM in
        lea     SRAM, a0
        cmpi.b  #0x54, (a0)             | 'T'
        bne.s   1f
        cmpi.b  #0x4C, 2(a0)            | 'L'
        beq.s   2f
1:      move.b  #0x54, (a0)              | first boot: sign and zero the counter
        move.b  #0x4C, 2(a0)
        clr.b   4(a0)
        clr.b   6(a0)
2:      moveq   #0, d0
        move.b  4(a0), d0
        lsl.w   #8, d0
        move.b  6(a0), d0
        addq.w  #1, d0
        move.w  d0, bootCount
        move.b  d0, 6(a0)
        lsr.w   #8, d0
        move.b  d0, 4(a0)
        rts

| --- VDP set-up -------------------------------------------------------------------------------
init_vdp:
        move.w  VDP_CTRL, d0            | forget a half-written command
        lea     vdp_registers, a0
        move.w  #(vdp_registers_end - vdp_registers) / 2 - 1, d0
1:      move.w  (a0)+, VDP_CTRL
        dbra    d0, 1b

        move.w  #0x8F01, VDP_CTRL       | clear VRAM: DMA fill of 64 KB
        move.l  #0x93FF94FF, VDP_CTRL
        move.w  #0x9780, VDP_CTRL
        move.l  #CMD_FILL, VDP_CTRL
        move.w  #0x0000, VDP_DATA
2:      move.w  VDP_CTRL, d0
        btst    #1, d0
        bne.s   2b
        move.w  #0x8F02, VDP_CTRL

        lea     tiles, a0               | tiles 0-18 from ROM
        move.l  #CMD_TILES, d0
        move.w  #TILE_COUNT * 16, d1
        bsr     dma_transfer

        move.w  #0x8F01, VDP_CTRL       | tile 19 = tile 2, by VRAM copy
        move.w  #0x9320, VDP_CTRL
        move.w  #0x9400, VDP_CTRL
        move.w  #0x9540, VDP_CTRL
        move.w  #0x9600, VDP_CTRL
        move.w  #0x97C0, VDP_CTRL
        move.l  #CMD_COPY, VDP_CTRL
        move.w  #0x8F02, VDP_CTRL

        lea     font, a0                | glyphs 0-9, A-F and blank, expanded in RAM
        lea     fontBuffer, a1
        move.w  #GLYPH_COUNT * 8 - 1, d0
        bsr     expand_font
        lea     fontBuffer, a0
        move.l  #CMD_FONT, d0
        move.w  #GLYPH_COUNT * 16, d1
        bsr     dma_transfer

        lea     palettes, a0
        move.l  #CMD_CRAM_DMA, d0
        moveq   #64, d1
        bsr     dma_transfer

        move.l  #CMD_VSRAM_0, VDP_CTRL
        moveq   #39, d0
3:      move.w  #0, VDP_DATA
        dbra    d0, 3b

        move.l  #CMD_PLANE_B, VDP_CTRL  | plane B: the checker tile everywhere
        move.w  #64 * 32 - 1, d0
4:      move.w  #0x0001, VDP_DATA
        dbra    d0, 4b

        move.l  #CMD_PLANE_A, VDP_CTRL  | plane A: diamonds and a high-priority band
        moveq   #0, d1
5:      moveq   #0, d2
6:      moveq   #0, d0
        cmpi.w  #10, d1
        beq.s   9f
        cmpi.w  #11, d1
        beq.s   9f
        move.w  d1, d3
        add.w   d2, d3
        andi.w  #7, d3
        beq.s   7f
        cmpi.w  #4, d3
        bne.s   10f
        move.w  #0x6000 + 19, d0        | the copied tile, palette 3
        bra.s   10f
7:      move.w  #0x2000 + 2, d0         | palette 1
        bra.s   10f
9:      move.w  #0xA000 + 3, d0         | high priority, palette 1
10:     move.w  d0, VDP_DATA
        addq.w  #1, d2
        cmpi.w  #64, d2
        bne.s   6b
        addq.w  #1, d1
        cmpi.w  #32, d1
        bne.s   5b

        move.l  #CMD_WINDOW, VDP_CTRL   | window rows 25-27: a blank bar
        move.w  #3 * 64 - 1, d0
11:     move.w  #BLANK_ENTRY, VDP_DATA
        dbra    d0, 11b
        rts

| 68000-to-VDP DMA: a0 source, d0.l command, d1.w length in words.
dma_transfer:
        move.l  a0, d2
        lsr.l   #1, d2
        move.w  #0x9300, d3
        move.b  d1, d3
        move.w  d3, VDP_CTRL
        move.w  d1, d3
        lsr.w   #8, d3
        ori.w   #0x9400, d3
        move.w  d3, VDP_CTRL
        move.w  #0x9500, d3
        move.b  d2, d3
        move.w  d3, VDP_CTRL
        lsr.l   #8, d2
        move.w  #0x9600, d3
        move.b  d2, d3
        move.w  d3, VDP_CTRL
        lsr.l   #8, d2
        andi.w  #0x7F, d2
        ori.w   #0x9700, d2
        move.w  d2, VDP_CTRL
        move.l  d0, VDP_CTRL
        rts

| One bit per pixel to four: set bits colour 1, clear bits colour 3. a0 source rows, a1 target,
| d0 rows - 1.
expand_font:
1:      move.b  (a0)+, d1
        moveq   #7, d2
        moveq   #0, d3
2:      lsl.l   #4, d3
        btst    d2, d1
        beq.s   3f
        ori.b   #1, d3
        bra.s   4f
3:      ori.b   #3, d3
4:      dbra    d2, 2b
        move.l  d3, (a1)+
        dbra    d0, 1b
        rts

| --- per frame --------------------------------------------------------------------------------
wait_vblank:
        clr.w   vblankFlag
1:      tst.w   vblankFlag
        beq.s   1b
        rts

| Three-button read: TH high gives ..CBRLDU, TH low ..SA..DU.
read_pad:
        move.b  #0x40, PAD1_DATA
        nop
        nop
        move.b  PAD1_DATA, d0
        move.b  #0x00, PAD1_DATA
        nop
        nop
        move.b  PAD1_DATA, d1
        move.b  #0x40, PAD1_DATA
        andi.b  #0x3F, d0
        andi.b  #0x30, d1
        lsl.b   #2, d1
        or.b    d1, d0
        not.b   d0
        move.b  d0, padNow + 1
        moveq   #0, d1
        andi.b  #0xF0, d0               | A, B, C or START held
        beq.s   1f
        moveq   #32, d1
1:      move.w  d1, rasterBase
        rts

move_player:
        move.b  padNow + 1, d0
        btst    #0, d0
        beq.s   1f
        subq.w  #1, playerY
1:      btst    #1, d0
        beq.s   2f
        addq.w  #1, playerY
2:      btst    #2, d0
        beq.s   3f
        subq.w  #1, playerX
3:      btst    #3, d0
        beq.s   4f
        addq.w  #1, playerX
4:      rts

| The sprite table in RAM, sent by DMA at the next V-blank.
| put_sprite: d0 y, d1 size << 8 | link, d2 attribute, d3 x (screen coordinates + 128).
put_sprite:
        move.w  d0, (a0)+
        move.w  d1, (a0)+
        move.w  d2, (a0)+
        move.w  d3, (a0)+
        rts

build_sat:
        lea     satBuffer, a0
        move.w  frameLow, d4
        andi.w  #0xFF, d4

        move.w  playerY, d0             | 0: the player
        addi.w  #128, d0
        move.w  #0x0501, d1
        move.w  #0x2004, d2
        tst.w   rasterBase
        beq.s   1f
        move.w  #0x4004, d2
1:      move.w  playerX, d3
        addi.w  #128, d3
        bsr     put_sprite

        move.w  #128 + 40, d0           | 1: shadow operator, sliding right
        move.w  #0x0502, d1
        move.w  #0x6000 + 10, d2
        move.w  d4, d3
        addi.w  #128 + 16, d3
        bsr     put_sprite

        move.w  #128 + 64, d0           | 2: highlight operator, sliding left
        move.w  #0x0503, d1
        move.w  #0x6000 + 14, d2
        move.w  #128 + 288, d3
        sub.w   d4, d3
        bsr     put_sprite

        move.w  #128 + 100, d0          | 3: a ball on lines 100-115
        move.w  #0x0504, d1
        move.w  #0x6004, d2
        move.w  #128 + 40, d3
        bsr     put_sprite

        move.w  #128 + 100, d0          | 4: masking sprite (x 0) on the same lines
        move.w  #0x0505, d1
        move.w  #0x2000 + 18, d2
        moveq   #0, d3
        bsr     put_sprite

        move.w  #128 + 104, d0          | 5: hidden on lines 104-115, seen on 116-119
        move.w  #0x0506, d1
        move.w  #0x2004, d2
        move.w  #128 + 80, d3
        bsr     put_sprite

        moveq   #6, d5                  | 6-29: 24 two-cell sprites on lines 150-157
        move.w  #128, d6
2:      move.w  #128 + 150, d0
        move.w  d5, d1
        addq.w  #1, d1
        cmpi.w  #SPRITE_COUNT, d1
        bne.s   3f
        moveq   #0, d1                  | the last one ends the chain
3:      ori.w   #0x0400, d1
        move.w  #0xA008, d2             | high priority: in front of plane A's band
        move.w  d6, d3
        bsr     put_sprite
        addi.w  #13, d6
        addq.w  #1, d5
        cmpi.w  #SPRITE_COUNT, d5
        bne.s   2b
        rts

| Per-line H-scroll: plane A moves left, plane B waves and drifts right.
build_hscroll:
        lea     hscrollBuffer, a0
        lea     sine, a1
        move.w  frameLow, d2
        move.w  d2, d3
        neg.w   d3
        move.w  d2, d6
        lsr.w   #1, d6
        moveq   #0, d0
        move.w  #223, d1
1:      move.w  d3, (a0)+
        move.w  d0, d4
        add.w   d2, d4
        andi.w  #63, d4
        add.w   d4, d4
        move.w  (a1, d4.w), d5
        add.w   d6, d5
        move.w  d5, (a0)+
        addq.w  #1, d0
        dbra    d1, 1b
        rts

| The window's status line: boot count, frame count, pad byte.
build_status:
        lea     statusBuffer, a0
        move.w  bootCount, d0
        moveq   #3, d2
        bsr     put_hex
        move.w  #BLANK_ENTRY, (a0)+
        move.w  frameLow, d0
        moveq   #3, d2
        bsr     put_hex
        move.w  #BLANK_ENTRY, (a0)+
        move.w  padNow, d0
        lsl.w   #8, d0
        moveq   #1, d2
        bsr     put_hex
        rts

| d2 + 1 hex digits of d0.w from the top, as window entries at a0.
put_hex:
1:      rol.w   #4, d0
        move.w  d0, d1
        andi.w  #0x0F, d1
        addi.w  #DIGIT_ENTRY, d1
        move.w  d1, (a0)+
        dbra    d2, 1b
        rts

| --- interrupts -------------------------------------------------------------------------------
vblank:
        movem.l d0-d7/a0-a6, -(sp)
        lea     satBuffer, a0
        move.l  #CMD_SAT, d0
        move.w  #SPRITE_COUNT * 4, d1
        bsr     dma_transfer
        lea     hscrollBuffer, a0
        move.l  #CMD_HSCROLL, d0
        move.w  #224 * 2, d1
        bsr     dma_transfer
        move.l  #CMD_VSRAM_0, VDP_CTRL  | plane A creeps down, plane B stays
        move.w  frameLow, d0
        lsr.w   #2, d0
        neg.w   d0
        move.w  d0, VDP_DATA
        move.w  #0, VDP_DATA
        move.l  #CMD_STATUS, VDP_CTRL
        lea     statusBuffer, a0
        moveq   #11, d0
1:      move.w  (a0)+, VDP_DATA
        dbra    d0, 1b
        addq.l  #1, frameCounter
        clr.w   hintLine
        move.w  #1, vblankFlag
        movem.l (sp)+, d0-d7/a0-a6
        rte

| Raster bars: a new checker colour on every line.
hblank:
        move.w  #0x2700, sr
        movem.l d0/a0, -(sp)
        move.w  hintLine, d0
        addq.w  #1, hintLine
        add.w   frameLow, d0
        add.w   rasterBase, d0
        andi.w  #63, d0
        add.w   d0, d0
        lea     raster, a0
        move.l  #CMD_CRAM_1, VDP_CTRL
        move.w  (a0, d0.w), VDP_DATA
        movem.l (sp)+, d0/a0
        rte

| --- data -------------------------------------------------------------------------------------
        .even
vdp_registers:
        .word   0x8014                  | H-interrupt on
        .word   0x8114                  | display off during set-up, DMA on, mode 5
        .word   0x8230                  | plane A at 0xC000
        .word   0x832C                  | window at 0xB000
        .word   0x8407                  | plane B at 0xE000
        .word   0x8554                  | sprites at 0xA800
        .word   0x8600
        .word   0x8700                  | backdrop: palette 0, colour 0
        .word   0x8800
        .word   0x8900
        .word   0x8A00                  | H-interrupt on every line
        .word   0x8B03                  | whole-screen V scroll, per-line H scroll
        .word   0x8C89                  | H40, shadow/highlight
        .word   0x8D2B                  | H scroll table at 0xAC00
        .word   0x8E00
        .word   0x8F02                  | auto-increment 2
        .word   0x9001                  | 64 x 32 cells
        .word   0x9100                  | no window columns
        .word   0x9299                  | window rows 25 to the bottom
vdp_registers_end:

| Colours are 0000 BBB0 GGG0 RRR0.
palettes:
        .word   0x0400, 0x0EA4, 0x0C62, 0x0A40, 0x0860, 0x0640, 0x0420, 0x0200
        .word   0x0A22, 0x0822, 0x0622, 0x0422, 0x0222, 0x0022, 0x0002, 0x0EEE
        .word   0x0000, 0x00EE, 0x00AE, 0x006E, 0x0E0E, 0x0A0A, 0x00E0, 0x0EE0
        .word   0x0EE0, 0x0E00, 0x0A00, 0x0600, 0x0200, 0x0020, 0x0040, 0x0060
        .word   0x0000, 0x0EEE, 0x0888, 0x0422, 0x0E00, 0x00E0, 0x000E, 0x0E0E
        .word   0x0000, 0x0EEE, 0x0CCC, 0x0AAA, 0x0888, 0x0666, 0x0444, 0x0222
        .word   0x0000, 0x0EE0, 0x0AA0, 0x0660, 0x0E44, 0x0C44, 0x0A44, 0x0844
        .word   0x0EE0, 0x0E0E, 0x0A0A, 0x0606, 0x0E6E, 0x0ECE, 0x0EEE, 0x0000

tiles:
        .long   0, 0, 0, 0, 0, 0, 0, 0                                  | 0 blank
        .long   0x11110000, 0x11110000, 0x11110000, 0x11110000          | 1 checker
        .long   0x00001111, 0x00001111, 0x00001111, 0x00001111
        .long   0x00022000, 0x00233200, 0x02333320, 0x23333332          | 2 diamond
        .long   0x23333332, 0x02333320, 0x00233200, 0x00022000
        .long   0x45454545, 0x54545454, 0x45454545, 0x54545454          | 3 band
        .long   0x45454545, 0x54545454, 0x45454545, 0x54545454
        .long   0x00000111, 0x00011222, 0x00122222, 0x01222223          | 4-7 ball, by columns
        .long   0x01222233, 0x12222333, 0x12223333, 0x12233333
        .long   0x12233333, 0x12223333, 0x12222333, 0x01222233
        .long   0x01222223, 0x00122222, 0x00011222, 0x00000111
        .long   0x11100000, 0x22211000, 0x22222100, 0x32222210
        .long   0x33222210, 0x33322221, 0x33332221, 0x33333221
        .long   0x33333221, 0x33332221, 0x33322221, 0x33222210
        .long   0x32222210, 0x22222100, 0x22211000, 0x11100000
        .long   0x00000000, 0x06666666, 0x06777777, 0x06777777          | 8-9 bar sprite
        .long   0x06777777, 0x06777777, 0x06666666, 0x00000000
        .long   0x00000000, 0x66666660, 0x77777760, 0x77777760
        .long   0x77777760, 0x77777760, 0x66666660, 0x00000000
        .rept   4                                                       | 10-13 shadow
        .long   0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF
        .long   0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF
        .endr
        .rept   4                                                       | 14-17 highlight
        .long   0xEEEEEEEE, 0xEEEEEEEE, 0xEEEEEEEE, 0xEEEEEEEE
        .long   0xEEEEEEEE, 0xEEEEEEEE, 0xEEEEEEEE, 0xEEEEEEEE
        .endr
        .long   0x99999999, 0x99999999, 0x99999999, 0x99999999          | 18 masking sprite
        .long   0x99999999, 0x99999999, 0x99999999, 0x99999999
tiles_end:
        .if     tiles_end - tiles - TILE_COUNT * 32
        .error  "tile count"
        .endif

font:
        .byte   0x00,0x3C,0x66,0x6E,0x76,0x66,0x3C,0x00                 | 0
        .byte   0x00,0x18,0x38,0x18,0x18,0x18,0x7E,0x00                 | 1
        .byte   0x00,0x3C,0x66,0x0C,0x18,0x30,0x7E,0x00                 | 2
        .byte   0x00,0x3C,0x66,0x1C,0x06,0x66,0x3C,0x00                 | 3
        .byte   0x00,0x0C,0x1C,0x2C,0x4C,0x7E,0x0C,0x00                 | 4
        .byte   0x00,0x7E,0x60,0x7C,0x06,0x66,0x3C,0x00                 | 5
        .byte   0x00,0x3C,0x60,0x7C,0x66,0x66,0x3C,0x00                 | 6
        .byte   0x00,0x7E,0x06,0x0C,0x18,0x30,0x30,0x00                 | 7
        .byte   0x00,0x3C,0x66,0x3C,0x66,0x66,0x3C,0x00                 | 8
        .byte   0x00,0x3C,0x66,0x66,0x3E,0x06,0x3C,0x00                 | 9
        .byte   0x00,0x18,0x3C,0x66,0x66,0x7E,0x66,0x00                 | A
        .byte   0x00,0x7C,0x66,0x7C,0x66,0x66,0x7C,0x00                 | B
        .byte   0x00,0x3C,0x66,0x60,0x60,0x66,0x3C,0x00                 | C
        .byte   0x00,0x78,0x6C,0x66,0x66,0x6C,0x78,0x00                 | D
        .byte   0x00,0x7E,0x60,0x7C,0x60,0x60,0x7E,0x00                 | E
        .byte   0x00,0x7E,0x60,0x7C,0x60,0x60,0x60,0x00                 | F
        .byte   0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00                 | blank

        .even
sine:   | 8 x sin(2 pi k / 64)
        .word   0, 1, 2, 2, 3, 4, 4, 5, 6, 6, 7, 7, 7, 8, 8, 8
        .word   8, 8, 8, 8, 7, 7, 7, 6, 6, 5, 4, 4, 3, 2, 2, 1
        .word   0, -1, -2, -2, -3, -4, -4, -5, -6, -6, -7, -7, -7, -8, -8, -8
        .word   -8, -8, -8, -8, -7, -7, -7, -6, -6, -5, -4, -4, -3, -2, -2, -1

raster: | 64 checker colours: red rising and falling, blue in four steps, green on top
        .set    k, 0
        .rept   64
        .word   (((k & 7) ^ (((k >> 3) & 1) * 7)) << 1) + (((k >> 4) & 3) << 10) + 0x0040
        .set    k, k + 1
        .endr

z80_driver:
        .incbin "sound_driver.bin"
z80_driver_end:

| The DAC drum at 0x8000, where the Z80's bank window (bank 1) shows it: a decaying sawtooth.
        .org    0x8000
drum:
        .set    k, 0
        .rept   4096
        .byte   0x80 + (((((k * 5) & 0x3F) - 0x20) * 3) * (4096 - k)) / 4096
        .set    k, k + 1
        .endr

        .org    0x10000
rom_end:
