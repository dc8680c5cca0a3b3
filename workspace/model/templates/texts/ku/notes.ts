// The notes a template (or a sample work, under "sample:" and its id) adds beside the manuscript (Kurmanji, Latin script).
import type { NoteTexts } from '../../textTypes';

export const notes: NoteTexts = {
  'roman-yedi-merhale': {
    wayfarer: {
      name: 'Rêwî',
      text: 'Nav, temen, li ku dijî. Hewcedariya wî çi ye, ji windakirina çi ditirse? Ew yek hûrguliya ku wî di beşa yekem de dide nasîn binivîse.',
    },
    need: {
      name: 'Hewcedarî',
      text: 'Ew yek hevoka ku pirtûkê dimeşîne. Di dawiyê de rêwî bi vê hewcedariyê çi dike? Şeklê nû yê ku hewcedarî di her qonaxê de digire, li vir binivîse.',
    },
    characters: {
      name: 'Karakter',
      text: 'Rêber, hevrêyên rê û yên ku li ber rêwî radiwestin. Ji bo her yekê: çi dixwaze, çi dide rêwî û çi jê distîne, çawa dipeyive.',
    },
    places: {
      name: 'Cih',
      text: 'Ocax (cihê destpêkê), rê û cihê gihîştinê. Ji bo her cihî bêhnek, dengek û rengek binivîse; xwîner cihan bi hestan tînin bîra xwe.',
    },
    symbols: {
      name: 'Sembol',
      text: 'Tişt û wêneyên ku di rêwîtiyê de dubare dibin, û wateya wan: mifteyek, rêyek, agirê ocaxê. Rêwî kîjan sembolê bi xwe re hildigire, û di vegerê de ew bûye çi?',
    },
    timeline: {
      name: 'Rêzeya demê',
      text: 'Rêza bûyeran, dîrokên wan û her yek çiqas dom dike. Da ku hevgirtî bimîne, piştî her beşê nû bike.',
    },
  },
  'roman-uc-perde': {
    characters: {
      name: 'Karakter',
      text: 'Ji bo her karakterî: çi dixwaze, çima, û çi li ber e. Ji xuyanga wî bêtir awayê axaftina wî binivîse.',
    },
    places: {
      name: 'Cih',
      text: 'Cihên çîrokê û ji bo her yekê hûrguliyeke ku nayê jibîrkirin.',
    },
  },
  'ders-kitabi': {
    student: {
      name: 'Xwendekar',
      text: 'Pirtûkê kî dê bixwîne? Temen, pol, çi berê dizane. Her yekîneyê bi vî xwendekarî di hişê xwe de binivîse.',
    },
    curriculum: {
      name: 'Bername',
      text: 'Bername û armancên ku pirtûk pêk tîne. Li vir nîşan bike ka kîjan yekîne kîjan armancê pêk tîne.',
    },
    terms: {
      name: 'Têgeh',
      text: 'Dema ku dinivîsî, têgehên ferhengê li vir lê zêde bike; bila her pênase yek hevok be.',
    },
    pictures: {
      name: 'Wêne',
      text: 'Lîsteya wêne, şema û tabloyên pêwîst: li kîjan rûpelê, çi nîşan didin, ji ku tên.',
    },
  },
  rehber: {
    reader: {
      name: 'Xwîner',
      text: 'Kî vê pirtûkê, bi kîjan pirsgirêkê, digire destê xwe? Rojeke wî di paragrafekê de rave bike.',
    },
    examples: {
      name: 'Mînak û çîrok',
      text: 'Mînakên rastîn, çîrokên kurt û jêgirtinên ku rêbazê zindî dikin. Binivîse ka her yek dê biçe kîjan beşê.',
    },
    sources: {
      name: 'Çavkanî',
      text: 'Pirtûk, lêkolîn û kesên ku tu xwe dispêrî wan. Ji destpêkê ve agahiyên çavkaniyê bi tevahî binivîse.',
    },
  },
  makale: {
    question: {
      name: 'Pirsa lêkolînê',
      text: 'Ew yek pirsa ku gotar bersiv dide, û hîpotez. Dema ku her beşê dinivîsî, vegere ser vê pirsê.',
    },
    reading: {
      name: 'Notên xwendinê',
      text: 'Ji bo her çavkaniyê: agahiyên çavkaniyê, îdiaya sereke, têkiliya wê bi xebata te re, û jêgirtin bi hejmarên rûpelan.',
    },
    data: {
      name: 'Dane û rêbaz',
      text: 'Dane ji ku hatin, çawa hatin berhevkirin û analîzkirin. Ewqas hûrgulî ku bikaribe dubare bibe.',
    },
    journal: {
      name: 'Kovar û format',
      text: 'Kovara armanc, sînorê peyvan, şêwaza jêgirtinê û dema teslîmê.',
    },
  },
  'sample:bavul': {
    characters: {
      name: 'Karakter',
      text: 'Ji bo her karakterî: çi dixwaze, çi vedişêre, çawa dipeyive?',
    },
    places: {
      name: 'Cih',
      text: 'Cihên çîrokê û hûrguliyeke ku di bîrê de dimîne: bêhnek, dengek, tiştek.',
    },
    symbols: {
      name: 'Sembol',
      text: 'Tiştên ku di çîrokê de dubare dibin û wateya ku ew hildigirin. Di bavulê de çi heye?',
    },
  },
  'sample:mercedes': {
    characters: {
      name: 'Karakter',
      text: 'Ji bo her karakterî: xewna wî çi ye, û ji bo bigihîjê dev ji çi berdide?',
    },
    places: {
      name: 'Cih',
      text: 'Tax, cihê kar, rê. Binivîse ka her cih çi hestê dide karakterî.',
    },
    timeline: {
      name: 'Rêzeya demê',
      text: 'Rêza bûyeran ji zarokatiyê heta îro û salên di navbera wan de.',
    },
  },
  novella: {
    characters: {
      name: 'Karakter',
      text: 'Di vegotina kurt de karakter kêm in: erka yekane ya her yekê di çîrokê de çi ye?',
    },
  },
};
