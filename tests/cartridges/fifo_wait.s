| Probe cartridge: waits for the VDP's FIFO-empty status bit (bit 9 of the status word) the way
| the common homebrew library does before a DMA or a mode change, first with word reads of the
| control port and then with byte reads of its high byte (bit 1 there). Each wait that ends
| recolours the backdrop: black while stuck in the first wait, blue while stuck in the second,
| green once both are passed. The display is on from the start, in H40, so that the whole
| 320 x 224 picture is backdrop.

        .equ VDP_DATA,      0xC00000
        .equ VDP_CTRL,      0xC00004
        .equ IO_VERSION,    0xA10001
        .equ TMSS,          0xA14000
        .equ CMD_CRAM_0,    0xC0000000  | CRAM write, address 0
        .equ BLUE,          0x0E00
        .equ GREEN,         0x00E0

        .text
vectors:
        .long   0x00FFFE00              | initial stack
        .long   start
        .rept   62
        .long   fault
        .endr

        .ascii  "SEGA MEGA DRIVE "
        .ascii  "(C)TLVN 2026.JAN"
        .ascii  "TALUVEN FIFO WAIT PROBE                         "
        .ascii  "TALUVEN FIFO WAIT PROBE                         "
        .ascii  "GM 00000000-00"
        .word   0x0000
        .ascii  "J               "
        .long   0x000000, rom_end - 1
        .long   0xFF0000, 0xFFFFFF
        .ascii  "            "          | no backup RAM
        .ascii  "            "
        .ascii  "                                        "
        .ascii  "JUE             "
        .if     . - vectors - 0x200
        .error  "the header must end at 0x200"
        .endif

start:
        move.w  #0x2700, sr
        move.b  IO_VERSION, d0
        andi.b  #0x0F, d0
        beq.s   1f
        move.l  #0x53454741, TMSS
1:
        lea     VDP_CTRL, a0
        move.w  (a0), d0                | forget a half-written command
        move.w  #0x8004, (a0)           | no H-interrupt
        move.w  #0x8144, (a0)           | display on, no V-interrupt, mode 5
        move.w  #0x8700, (a0)           | backdrop: colour 0 of palette 0 (black at power-on)
        move.w  #0x8C81, (a0)           | H40
        move.w  #0x8F02, (a0)           | auto-increment 2

word_wait:
        move.w  (a0), d0
        btst    #9, d0
        beq.s   word_wait
        move.l  #CMD_CRAM_0, (a0)
        move.w  #BLUE, VDP_DATA

byte_wait:
        btst    #1, (a0)                | the status word's high byte
        beq.s   byte_wait
        move.l  #CMD_CRAM_0, (a0)
        move.w  #GREEN, VDP_DATA

done:
        bra.s   done

fault:
        bra.s   fault

        .balign 2
rom_end:
