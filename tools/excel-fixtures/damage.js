// Writes damaged variants of the generated Excel files into tests/fixtures/excel/damaged/, each
// with one fault a reader must refuse cleanly: records of the workbook
// stream changed inside an intact container, and containers whose sector
// chains or directory are broken around an intact stream. Run after
// generate.js (`npm run generate` runs both).
'use strict';
const fs = require('fs');
const path = require('path');
const CFB = require('cfb');

const here = path.join(__dirname, '..', '..', 'tests', 'fixtures', 'excel');
const out = path.join(here, 'damaged');
fs.mkdirSync(out, { recursive: true });

function record(id, data) {
  const head = Buffer.alloc(4);
  head.writeUInt16LE(id, 0);
  head.writeUInt16LE(data.length, 2);
  return Buffer.concat([head, data]);
}

// The records of a BIFF stream: { id, at, length }.
function records(stream) {
  const list = [];
  for (let p = 0; p + 4 <= stream.length;) {
    const id = stream.readUInt16LE(p);
    const length = stream.readUInt16LE(p + 2);
    list.push({ id, at: p, length });
    p += 4 + length;
  }
  return list;
}

function first(stream, id) {
  const found = records(stream).find((r) => r.id === id);
  if (!found) throw new Error('no record 0x' + id.toString(16));
  return found;
}

// A copy of the file whose workbook stream is edit(stream) in a container
// written anew.
function editStream(source, name, edit) {
  const container = CFB.read(fs.readFileSync(path.join(here, source)), { type: 'buffer' });
  const entry = CFB.find(container, 'Workbook') || CFB.find(container, 'Book');
  entry.content = edit(Buffer.from(entry.content));
  fs.writeFileSync(path.join(out, name), CFB.write(container, { type: 'buffer' }));
}

// Inserts bytes after the workbook's BOF record.
function afterBOF(stream, bytes) {
  const bof = records(stream)[0];
  const at = bof.at + 4 + bof.length;
  return Buffer.concat([stream.subarray(0, at), bytes, stream.subarray(at)]);
}

// Encrypted: a FILEPASS record, as an RC4-protected file has it.
editStream('biff8.xls', 'filepass.xls', (s) => afterBOF(s, record(0x002f, Buffer.concat([
  Buffer.from([1, 0, 1, 0, 1, 0]), Buffer.alloc(48, 0x5a)]))));

// The last record states more bytes than the stream holds.
editStream('biff8.xls', 'record-past-end.xls', (s) => {
  const last = records(s).pop();
  s.writeUInt16LE(0x0400, last.at + 2);
  return s;
});

// A BOUNDSHEET whose name is longer than its record.
editStream('biff8.xls', 'boundsheet-name-long.xls', (s) => {
  s[first(s, 0x0085).at + 4 + 6] = 200;
  return s;
});
editStream('biff5.xls', 'boundsheet-name-long-biff5.xls', (s) => {
  s[first(s, 0x0085).at + 4 + 6] = 200;
  return s;
});

// A PALETTE whose count is -1.
editStream('biff8.xls', 'palette-minus-one.xls', (s) => afterBOF(s, record(0x0092, Buffer.from([
  0xff, 0xff, 0x10, 0x20, 0x30, 0x00]))));

// An SST that claims 2^32-1 unique strings.
editStream('biff8.xls', 'sst-count-max.xls', (s) => {
  s.writeUInt32LE(0xffffffff, first(s, 0x00fc).at + 4 + 4);
  return s;
});

// An SST whose first string claims more characters than the table holds.
editStream('biff8.xls', 'sst-characters-long.xls', (s) => {
  s.writeUInt16LE(0xfff0, first(s, 0x00fc).at + 4 + 8);
  return s;
});

// The container itself: header fields, allocation table and directory.
function container(source) {
  const file = Buffer.from(fs.readFileSync(path.join(here, source)));
  const sectorSize = 1 << file.readUInt16LE(0x1e);
  const sector = (n) => (n + 1) * sectorSize;
  const fatSectors = [];
  for (let i = 0; i < file.readUInt32LE(0x2c); i++) fatSectors.push(file.readUInt32LE(0x4c + 4 * i));
  const fatEntry = (n) => sector(fatSectors[Math.floor((n * 4) / sectorSize)]) + ((n * 4) % sectorSize);
  // The directory's entries, following its chain.
  const entries = [];
  for (let s = file.readUInt32LE(0x30); s < 0xfffffff0; s = file.readUInt32LE(fatEntry(s)))
    for (let e = 0; e < sectorSize / 128; e++) {
      const at = sector(s) + e * 128;
      const nameLength = file.readUInt16LE(at + 0x40);
      const name = file.subarray(at, at + Math.max(0, nameLength - 2)).toString('utf16le');
      entries.push({ at, name, start: file.readUInt32LE(at + 0x74), size: file.readUInt32LE(at + 0x78) });
    }
  const stream = entries.find((e) => e.name === 'Workbook' || e.name === 'Book');
  return { file, fatEntry, stream };
}

function save(name, file) { fs.writeFileSync(path.join(out, name), file); }

{ // The stream's second sector leads back to its first: the chain loops.
  const c = container('biff8-many.xls');
  const second = c.file.readUInt32LE(c.fatEntry(c.stream.start));
  c.file.writeUInt32LE(c.stream.start, c.fatEntry(second));
  save('sector-chain-loop.xls', c.file);
}
{ // The stream's chain leads to a sector far past the file's end.
  const c = container('biff8-many.xls');
  c.file.writeUInt32LE(0x00fffff0, c.fatEntry(c.stream.start));
  save('sector-chain-past-end.xls', c.file);
}
{ // The directory gives the stream a size far beyond the file.
  const c = container('biff8-many.xls');
  c.file.writeUInt32LE(0x7ffffff0, c.stream.at + 0x78);
  save('stream-size-huge.xls', c.file);
}
{ // A small stream that starts past the end of the mini stream.
  const c = container('biff8.xls');
  c.file.writeUInt32LE(5000, c.stream.at + 0x74);
  save('mini-stream-past-end.xls', c.file);
}
{ // The directory's own chain points outside the file.
  const c = container('biff8.xls');
  c.file.writeUInt32LE(0x00ffff00, 0x30);
  save('directory-past-end.xls', c.file);
}
console.log('wrote', fs.readdirSync(out).length, 'damaged files');
