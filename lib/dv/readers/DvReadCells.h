// Cells parsed from text may own memory (texts of string cells, element
// arrays of variable vectors) that no storage frees. A reader that drops a
// half-read table, and code that drops a table it read, release it here.
#ifndef LIB_DV_READERS_DVREADCELLS_H
#define LIB_DV_READERS_DVREADCELLS_H

class DvTable;

//! Releases what every cell of table owns (texts, element arrays) and
//! leaves the cells empty; only for tables whose cells were parsed.
void dvReleaseReadCells(DvTable* table);

//! Releases a reader's new table: its cells' memory when nobody else
//! holds it, then a reference taken and dropped (deleting it).
void dvDiscardReadTable(DvTable* table);

#endif
