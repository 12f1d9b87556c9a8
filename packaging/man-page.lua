-- Turns a program's manual (docs/PROGRAM.md) into its man page. The manual is the section whose
-- title begins with the program's name followed by a colon, at whatever level it stands; of it,
-- the subsections one level below titled in capitals (NAME, SYNOPSIS, DESCRIPTION, ...) become
-- the page's sections and every other subsection (notes for developers, test reports) is left
-- out. The program's name comes in the metadata field "page".
local stringify = pandoc.utils.stringify

local function program_of(header)
  return stringify(header):match('^([^:%s]+):')
end

-- A man page's text is about 72 columns wide, of which a table gets 85% (the rest is the page's
-- indent and the gaps between columns). Every column but the last is as wide as its longest
-- cell, up to 40% of the page and together up to half of the table, and the last one takes the
-- rest and wraps its long cells, so that the table never runs past the page and its rows read in
-- order, line by line.
local kPageColumns = 72
local kTableShare = 0.85
local kWidestLeadingColumn = 0.4

local function fit_table(tbl)
  local longest = {}
  local function measure(rows)
    for _, row in ipairs(rows) do
      for i, cell in ipairs(row.cells) do
        longest[i] = math.max(longest[i] or 0, #stringify(cell.contents))
      end
    end
  end
  measure(tbl.head.rows)
  for _, body in ipairs(tbl.bodies) do measure(body.body) end
  local used = 0
  local columns = #tbl.colspecs
  for i = 1, columns - 1 do
    local width = math.min(((longest[i] or 0) + 1) / kPageColumns, kWidestLeadingColumn)
    tbl.colspecs[i] = {tbl.colspecs[i][1], width}
    used = used + width
  end
  -- Leading columns together take at most half the table's share; the last keeps the rest.
  local cap = kTableShare / 2
  if used > cap then
    for i = 1, columns - 1 do
      tbl.colspecs[i] = {tbl.colspecs[i][1], tbl.colspecs[i][2] * cap / used}
    end
    used = cap
  end
  tbl.colspecs[columns] = {tbl.colspecs[columns][1], kTableShare - used}
  return tbl
end

local function is_manual_section(title)
  return title:match('%u') ~= nil and title == title:upper()
end

function Pandoc(doc)
  local page = stringify(doc.meta.page or '')
  if page == '' then error('man-page.lua: no page given (-M page=NAME)') end
  -- manual_level: the level of the manual's own header while inside it, else nil.
  local kept, manual_level, keeping = {}, nil, false
  for _, block in ipairs(doc.blocks) do
    if block.t == 'Header' and (manual_level == nil or block.level <= manual_level) then
      manual_level = program_of(block) == page and block.level or nil
      keeping = false
    elseif manual_level ~= nil then
      if block.t == 'Header' and block.level == manual_level + 1 then
        keeping = is_manual_section(stringify(block))
      end
      if keeping then
        if block.t == 'Header' then block.level = block.level - manual_level end
        if block.t == 'Table' then block = fit_table(block) end
        kept[#kept + 1] = block
      end
    end
  end
  if #kept == 0 then error('man-page.lua: the document has no manual of ' .. page) end
  doc.blocks = kept
  return doc
end
