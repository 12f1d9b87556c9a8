-- Turns the README into the man page of one program. The README's manual of a program is the
-- level-2 section whose title begins with the program's name followed by a colon; of it, the
-- subsections titled in capitals (NAME, SYNOPSIS, DESCRIPTION, ...) become the page's sections
-- and every other subsection (notes for developers, test reports) is left out. The program's
-- name comes in the metadata field "page".
local stringify = pandoc.utils.stringify

local function program_of(header)
  return stringify(header):match('^([^:%s]+):')
end

-- A man page is about 72 columns wide: a table's columns share 85% of it (the rest is the
-- page's indent and the gaps), each in proportion to its longest cell, up to a cap, so that a
-- short first column stays short and long cells wrap instead of running past the page.
local kTableShare = 0.85
local kLongestCounted = 40

local function cell_length(cell)
  return #stringify(cell.contents or cell)
end

local function fit_table(tbl)
  local longest = {}
  local function measure(rows)
    for _, row in ipairs(rows) do
      for i, cell in ipairs(row.cells or row[2]) do
        longest[i] = math.max(longest[i] or 1, math.min(cell_length(cell), kLongestCounted))
      end
    end
  end
  measure(tbl.head.rows)
  for _, body in ipairs(tbl.bodies) do measure(body.body) end
  local total = 0
  for _, length in pairs(longest) do total = total + length end
  for i, spec in ipairs(tbl.colspecs) do
    tbl.colspecs[i] = {spec[1], kTableShare * (longest[i] or 1) / total}
  end
  return tbl
end

local function is_manual_section(title)
  return title:match('%u') ~= nil and title == title:upper()
end

function Pandoc(doc)
  local page = stringify(doc.meta.page or '')
  if page == '' then error('man-page.lua: no page given (-M page=NAME)') end
  local kept, in_manual, keeping = {}, false, false
  for _, block in ipairs(doc.blocks) do
    if block.t == 'Header' and block.level <= 2 then
      in_manual = block.level == 2 and program_of(block) == page
      keeping = false
    elseif in_manual then
      if block.t == 'Header' and block.level == 3 then
        keeping = is_manual_section(stringify(block))
      end
      if keeping then
        if block.t == 'Header' then block.level = block.level - 2 end
        if block.t == 'Table' then block = fit_table(block) end
        kept[#kept + 1] = block
      end
    end
  end
  if #kept == 0 then error('man-page.lua: the README has no manual of ' .. page) end
  doc.blocks = kept
  return doc
end
